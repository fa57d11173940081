/*
 * Wraps one POSIX TCP socket handle in a movable object that listens, accepts, connects and moves
 * bytes without blocking, bounding every wait by the monotonic clock. A connect is started, then
 * polled until it ends. One process-wide watcher, when set, hears of each connect's start and,
 * once only, of its end, which m_ConnectPending guards. Reads drain whatever has arrived into a
 * string, while writes wait for room up to WRITE_TIME_LIMIT_MS and messages carry a four-byte
 * little-endian length before the payload. Hard failures close the handle, and an m_Handle of -1
 * marks a closed socket for every method.
 */
#include "winsock/NetSocket.h"

#include "posix/MonotonicClock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Non-blocking, and small messages are sent at once rather than gathered.
bool SetNonBlocking(int handle)
{
    // A failure to set TCP_NODELAY is ignored; only the O_NONBLOCK change, added to the existing
    // flags, decides the result.
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int flags = fcntl(handle, F_GETFL, 0);
    return flags >= 0 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}

// poll() on one handle for `events` with a time-out in milliseconds; the revents seen.
short PollOne(int handle, short events, int timeoutMs)
{
    pollfd entry{handle, events, 0};
    int result;
    do {
        result = poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // A time-out, or a poll failure other than EINTR, yields 0, which callers read as nothing
    // seen.
    return result > 0 ? entry.revents : 0;
}

// Shared by every NetSocket, set through SetConnectWatcher and read without any lock.
NetSocket::ConnectWatcher* s_Watcher = nullptr;
} // namespace

NetSocket::~NetSocket()
{
    Close();
}

NetSocket::NetSocket(NetSocket&& other) noexcept
    : m_Handle(other.m_Handle), m_Connecting(other.m_Connecting),
      m_ConnectPending(other.m_ConnectPending)
{
    // The moved-from socket no longer owns the handle, so its destructor closes nothing, and it
    // cannot report this connect's end a second time.
    other.m_Handle = -1;
    other.m_ConnectPending = false;
}

NetSocket& NetSocket::operator=(NetSocket&& other) noexcept
{
    if (this != &other) {
        // A connect pending on this socket ends here without the watcher being told.
        Close();
        m_Handle = other.m_Handle;
        m_Connecting = other.m_Connecting;
        m_ConnectPending = other.m_ConnectPending;
        other.m_Handle = -1;
        other.m_ConnectPending = false;
    }
    return *this;
}

void NetSocket::Close()
{
    if (m_Handle >= 0)
        ::close(m_Handle);
    m_Handle = -1;
    // Dropping a pending connect here tells no watcher; paths that must report a failure call
    // EndConnect before Close.
    m_ConnectPending = false;
}

NetSocket::ConnectWatcher* NetSocket::SetConnectWatcher(ConnectWatcher* watcher)
{
    ConnectWatcher* previous = s_Watcher;
    s_Watcher = watcher;
    return previous;
}

void NetSocket::EndConnect(bool connected)
{
    if (!m_ConnectPending)
        return;
    // Cleared before the watcher runs, so each connect reports its end exactly once.
    m_ConnectPending = false;
    if (s_Watcher)
        s_Watcher->Ended(m_Connecting, connected);
}

bool NetSocket::MakeSocket(bool v6)
{
    Close();
    m_Handle = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Handle < 0)
        return false;
    if (!SetNonBlocking(m_Handle)) {
        Close();
        return false;
    }
    return true;
}

bool NetSocket::Listen(const NetAddress& address)
{
    if (!MakeSocket(address.IsV6()))
        return false;
    const int on = 1;
    // The v6-only option below keeps an IPv6 listener from also taking IPv4 peers.
    setsockopt(m_Handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(m_Handle, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    if (address.IsV6())
        setsockopt(m_Handle, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_storage local;
    const socklen_t size = address.ToSockAddr(local);
    if (::bind(m_Handle, reinterpret_cast<sockaddr*>(&local), size) != 0 ||
        ::listen(m_Handle, 5) != 0) {
        Close();
        return false;
    }
    return true;
}

NetAddress NetSocket::GetLocalAddress() const
{
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (m_Handle < 0 || getsockname(m_Handle, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return NetAddress();
    return NetAddress::FromSockAddr(local);
}

bool NetSocket::Accept(NetSocket& out, NetAddress& peer)
{
    if (m_Handle < 0)
        return false;
    sockaddr_storage remote{};
    socklen_t size = sizeof remote;
    const int handle =
        ::accept4(m_Handle, reinterpret_cast<sockaddr*>(&remote), &size, SOCK_CLOEXEC);
    if (handle < 0)
        return false;
    NetSocket accepted;
    accepted.m_Handle = handle;
    // On failure the local `accepted` closes the new handle and `out` is left as it was.
    if (!SetNonBlocking(handle))
        return false;
    out = std::move(accepted);
    peer = NetAddress::FromSockAddr(remote);
    return true;
}

bool NetSocket::StartConnect(const NetAddress& address)
{
    // The sockets serve the script debugger, whose peers are programs of this machine: what
    // names another machine (a list or a hello from a file or a peer) is never reached.
    if (!address.IsLoopback()) {
        Close();
        errno = EACCES;
        return false;
    }
    if (!MakeSocket(address.IsV6()))
        return false;
    sockaddr_storage remote;
    const socklen_t size = address.ToSockAddr(remote);
    // From here m_ConnectPending is set, so every later outcome, success, failure or time-out,
    // reaches the watcher.
    if (s_Watcher)
        s_Watcher->Started(address);
    m_Connecting = address;
    m_ConnectPending = true;
    // EINTR is treated like EINPROGRESS: the connect goes on, and PollConnect learns its outcome.
    if (::connect(m_Handle, reinterpret_cast<sockaddr*>(&remote), size) == 0 ||
        errno == EINPROGRESS || errno == EINTR)
        return true;
    EndConnect(false);
    Close();
    return false;
}

NetSocket::ConnectState NetSocket::PollConnect()
{
    if (m_Handle < 0)
        return ConnectState::Failed;
    const short seen = PollOne(m_Handle, POLLOUT, 0);
    if (seen == 0)
        return ConnectState::Pending;
    int error = 0;
    socklen_t size = sizeof error;
    // SO_ERROR holds the connect's result; a refused connect shows a nonzero error here, or
    // POLLERR or POLLHUP in the events seen.
    if (getsockopt(m_Handle, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0 ||
        (seen & (POLLERR | POLLHUP))) {
        EndConnect(false);
        Close();
        return ConnectState::Failed;
    }
    EndConnect(true);
    return ConnectState::Connected;
}

bool NetSocket::ConnectWithin(const NetAddress& address, int timeoutMs)
{
    if (!StartConnect(address))
        return false;
    // One deadline for the whole wait: with timeoutMs 500 started at clock 1000, every wait is cut
    // to what remains before 1500.
    const long long end = MonotonicClock::NowMs() + timeoutMs;
    for (;;) {
        const ConnectState state = PollConnect();
        if (state != ConnectState::Pending)
            return state == ConnectState::Connected;
        const long long left = end - MonotonicClock::NowMs();
        if (left <= 0)
            break;
        PollOne(m_Handle, POLLOUT, static_cast<int>(left));
    }
    // Still pending when time ran out, so the watcher hears of a failure.
    EndConnect(false);
    Close();
    return false;
}

bool NetSocket::IsReadable() const
{
    // Hang-up and error count as readable, so the caller reads and learns of the close from
    // ReadAvailable.
    return m_Handle >= 0 && (PollOne(m_Handle, POLLIN, 0) & (POLLIN | POLLHUP | POLLERR));
}

bool NetSocket::IsWritable() const
{
    return m_Handle >= 0 && (PollOne(m_Handle, POLLOUT, 0) & POLLOUT);
}

bool NetSocket::ReadAvailable(std::string& into)
{
    if (m_Handle < 0)
        return false;
    char chunk[16384];
    for (;;) {
        // Loops until the socket would block, so all buffered data is taken; true even when
        // nothing arrived, and 0 bytes (the peer closed) closes the socket.
        const ssize_t got = ::recv(m_Handle, chunk, sizeof chunk, 0);
        if (got > 0) {
            into.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        Close();
        return false;
    }
}

bool NetSocket::WriteAll(const char* bytes, std::size_t n)
{
    if (m_Handle < 0)
        return false;
    // The limit covers the whole buffer, not each send.
    const long long end = MonotonicClock::NowMs() + WRITE_TIME_LIMIT_MS;
    std::size_t done = 0;
    while (done < n) {
        // With MSG_NOSIGNAL a closed peer gives EPIPE rather than raising SIGPIPE.
        const ssize_t sent = ::send(m_Handle, bytes + done, n - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        const long long left = end - MonotonicClock::NowMs();
        // A send of 0 bytes, another error or a spent deadline closes the socket, even after part
        // of the bytes went out.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left > 0) {
            PollOne(m_Handle, POLLOUT, static_cast<int>(left));
            continue;
        }
        Close();
        return false;
    }
    return true;
}

bool NetSocket::SendMessage(const char* bytes, std::size_t n)
{
    // Lengths beyond 32 bits are refused, since the header holds four bytes.
    if (m_Handle < 0 || n > 0xFFFFFFFFu)
        return false;
    // One write for length and payload, so a small message leaves in one segment.
    std::string message(4 + n, '\0');
    // Little-endian: n = 300 gives the bytes 0x2C, 0x01, 0x00, 0x00.
    for (int i = 0; i < 4; ++i)
        message[std::size_t(i)] = static_cast<char>((uint64_t(n) >> (8 * i)) & 0xFF);
    if (n > 0)
        message.replace(4, n, bytes, n);
    return WriteAll(message.data(), message.size());
}
