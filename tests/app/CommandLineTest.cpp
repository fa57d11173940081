// The game's command line: every option it reads is taken as the whole word it is and
// nothing near it; mistakes are named in one line and end the start with status 2; the
// option list shown to the user holds exactly the options read.
#include "app/AppTestSupport.h"
#include "app/CommandLineOptions.h"

#include <regex>
#include <set>
#include <sstream>

using namespace apptest;

namespace {

using CommandLineTest = AppTest;

// Every option the game reads, as the README lists them, with the value one takes.
const std::vector<std::pair<std::string, std::string>> kOptions = {
    {"--multiapp", ""},  {"--nohwaccel", ""},      {"--hwaccel", ""},
    {"--luadebug", ""},  {"--nomusic", ""},        {"--safemode", ""},
    {"--nosound", ""},   {"--fullredraw", ""},     {"--keepcwd", ""},
    {"--nopkg", ""},     {"--noExeResources", ""}, {"--log", ""},
    {"-log", ""},        {"--log0", ""},           {"--log1", ""},
    {"--log2", ""},      {"--log3", ""},           {"--log4", ""},
    {"--logoff", ""},    {"-logoff", ""},          {"--console", ""},
    {"-f", ""},          {"--fullscreen", ""},     {"-w", ""},
    {"--windowed", ""},  {"--debug", ""},          {"--disableCrashRpt", ""},
    {"--skipdrop", ""},  {"--skipletter", ""},     {"--noprecache", ""},
    {"--lowFX", ""},     {"--testscreen", ""},     {"--menuscreen", ""},
    {"--mapscreen", ""}, {"--gamescreen", ""},     {"--help", ""},
    {"-h", ""},          {"--luadebugport", "80"},
};

// Options that contradict each other.
const std::vector<std::pair<std::string, std::string>> kOpposites = {
    {"--hwaccel", "--nohwaccel"},
    {"--fullscreen", "--windowed"},
    {"-f", "-w"},
    {"-w", "--fullscreen"},
    {"--gamescreen", "--menuscreen"},
    {"--mapscreen", "--testscreen"},
    {"--log0", "--log4"},
    {"--log", "--logoff"},
    {"-log", "--log2"},
    {"-logoff", "--log1"},
};

// The result of one start attempt; the defaults (not stopped, status -1, empty texts) are what a
// start that passed both the check and the settling without a CommandLineStop leaves behind.
struct Outcome
{
    bool stopped = false;
    // Left at -1 when nothing stopped the start, so a test can tell "went on" apart from a stop
    // with status 0, which is what --help gives.
    int status = -1;
    std::string message;
    std::string usage;
};

// Runs the command line's check and its properties as start-up does.
Outcome Start(std::vector<std::string> words)
{
    // The program path goes in as argv[0], because Parse hands the vector on as argc/argv
    // unchanged; every word the test gives therefore starts at argv[1].
    words.insert(words.begin(), "/games/bumperlux");
    // A new application for every call, so the words and properties of an earlier parse cannot
    // leak into this one; the fixture's own app is left untouched.
    std::unique_ptr<TestApp> app(new TestApp());
    app->Parse(words);
    Outcome outcome;
    try {
        // The check comes first, then the defaults and the options turned into properties, in the
        // order start-up runs them. Only CommandLineStop is caught, so any other exception fails
        // the test instead of passing as a stop.
        app->CheckCommandLine();
        app->Settle();
    } catch (const CommandLineStop& stop) {
        // The stop's status, its one-line message and its usage text are all kept, so each test
        // can check the part it is about.
        outcome = {true, stop.GetStatus(), stop.GetMessage(), stop.GetUsage()};
    }
    return outcome;
}

// The words of an option with its value, if it takes one.
std::vector<std::string> Words(const std::string& option, const std::string& value)
{
    // For example, Words("--luadebugport", "80") gives two words and Words("--nosound", "") gives
    // one: an empty value means the option takes none.
    std::vector<std::string> words{option};
    if (!value.empty())
        words.push_back(value);
    return words;
}

} // namespace

TEST_F(CommandLineTest, EveryOptionIsAcceptedAloneAndTogetherWithTheOthers)
{
    // Collects every option that can be given alongside the others, so they can all go on one
    // command line afterwards.
    std::vector<std::string> all;
    for (const auto& [option, value] : kOptions) {
        const Outcome outcome = Start(Words(option, value));
        // Only the help forms stop a start that has no mistake, and they stop it with status 0;
        // every other option must leave status at -1.
        const bool help = option == "--help" || option == "-h";
        EXPECT_EQ(help, outcome.stopped) << option << ": " << outcome.message;
        EXPECT_EQ(help ? 0 : -1, outcome.status) << option;
        // Options that would clash on one line are kept out of the combined list: the help forms,
        // the window-mode forms, every log and screen option, and --nohwaccel. These all appear in
        // kOpposites or as short and long forms of one option.
        if (!help && option != "-f" && option != "-w" && option != "--windowed" &&
            option.find("log") == std::string::npos && option.find("screen") == std::string::npos &&
            option != "--nohwaccel") {
            const std::vector<std::string> words = Words(option, value);
            all.insert(all.end(), words.begin(), words.end());
        }
    }
    // One member of each excluded group goes back in. The upper-case --DISABLECRASHRPT is expected
    // to be accepted in place of --disableCrashRpt, whose own entry is removed on the next line so
    // that the option is not given twice.
    all.insert(all.end(), {"-w", "--log3", "--mapscreen", "--DISABLECRASHRPT"});
    all.erase(std::find(all.begin(), all.end(), "--disableCrashRpt"));
    const Outcome together = Start(all);
    EXPECT_FALSE(together.stopped) << together.message;
    // The range limits 0 and 65535 are accepted, and so is a value with leading zeros that stays
    // within five digits ("00080").
    for (const char* port : {"0", "1", "65535", "00080"})
        EXPECT_FALSE(Start({"--luadebugport", port}).stopped) << port;
}

TEST_F(CommandLineTest, NearMissesRepeatsAndOppositesOfEveryOptionAreNamedMistakes)
{
    // The known names, so that a shortened option that is itself a real option is not expected to
    // fail; for example, "--log0" shortened is "--log".
    std::set<std::string> names;
    for (const auto& option : kOptions)
        names.insert(option.first);
    struct Case
    {
        std::vector<std::string> words;
        std::string named; // what the message must hold
    };
    std::vector<Case> cases;
    for (const auto& [option, value] : kOptions) {
        const std::string plusValue = value.empty() ? "" : " " + value;
        // A stray lower-case and then an upper-case letter after each option; the message must
        // quote the whole word, for example "\"--nosoundx\"".
        cases.push_back({Words(option + "x", value), "\"" + option + "x\""});
        cases.push_back({Words(option + "X", value), "\"" + option + "X\""});
        // Drops the last character. For "-h" or "-f" this gives "-", which is expected to be named
        // as unknown.
        const std::string shorter = option.substr(0, option.size() - 1);
        if (!names.count(shorter))
            cases.push_back({Words(shorter, value), "\"" + shorter + "\""});
        // The "option=value" form, with "1" for a flag. For example, "--luadebugport=80" is one
        // word, and the message only has to name the option.
        cases.push_back({{option + "=" + (value.empty() ? "1" : value)}, option});
        // An "=" with nothing after it counts as a mistake too.
        cases.push_back({{option + "="}, option});
        const std::vector<std::string> once = Words(option, value);
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        // The option with its value, given twice. For --luadebugport the words are "--luadebugport
        // 80 --luadebugport 80".
        cases.push_back({twice, "is given twice (\"" + option + "\" and \"" + option + "\")"});
        // A flag followed by a word that is not an option is read as a value the flag does not
        // take.
        if (value.empty())
            cases.push_back(
                {{option, "extra"}, "takes no value (given: \"" + option + " extra\")"});
    }
    for (const auto& [one, other] : kOpposites) {
        // Both orders of each clash. The second order has --nosound between the two, so the clash
        // must be found across other words, and the message names the two options in the order
        // they were given.
        cases.push_back({{one, other}, "(given: \"" + one + "\" and \"" + other + "\")"});
        cases.push_back(
            {{other, "--nosound", one}, "(given: \"" + other + "\" and \"" + one + "\")"});
    }
    // A short form and its long form are one option given twice.
    cases.push_back({{"-w", "--windowed"}, "--windowed is given twice"});
    // "-log" is a short form of --log, so the message names the long form.
    cases.push_back({{"--log", "-log"}, "--log is given twice"});
    cases.push_back({{"-h", "--help"}, "--help is given twice"});
    // The ones a user was seen to try.
    for (const char* word : {"--luadebugger", "--multiapplication", "--fullscreenx", "-wide",
                             "--skipdropX", "--LOWFX", "--Windowed", "--version", "-", "--"})
        cases.push_back({{word}, std::string("\"") + word + "\""});
    // The "=" form of a flag is refused with its own message, which differs from the one for a
    // near-miss name.
    cases.push_back({{"--console=no"}, "--console takes no value"});
    cases.push_back({{"--safemode=1"}, "--safemode takes no value"});

    // Counts the cases that stopped. Every option adds at least five cases (x, X, "=value", "=",
    // twice), so the bound on the last line fails if stops go missing or cases are no longer
    // generated.
    int refused = 0;
    for (const Case& c : cases) {
        const Outcome outcome = Start(c.words);
        std::string line;
        for (const std::string& word : c.words)
            line += word + " ";
        // line joins the words, each with a trailing space, only for failure output.
        EXPECT_TRUE(outcome.stopped) << "accepted: " << line;
        EXPECT_EQ(2, outcome.status) << line;
        EXPECT_NE(std::string::npos, outcome.message.find(c.named))
            << line << "-> " << outcome.message;
        // Every mistake is reported on exactly one line.
        EXPECT_EQ(std::string::npos, outcome.message.find('\n')) << outcome.message;
        refused += outcome.stopped;
    }
    EXPECT_GT(refused, 5 * static_cast<int>(kOptions.size()));
}

TEST_F(CommandLineTest, DebuggerPortIsAPlainNumberOfAtMostFiveDigits)
{
    // The option last on the line, with no value: said as a missing value, not as a bad one.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--luadebugport"},
          std::vector<std::string>{"--nosound", "--luadebugport"}}) {
        // Both with the option alone and with it last after another word, the next word is
        // missing; that is reported as a missing value, not as a bad one.
        const Outcome outcome = Start(words);
        EXPECT_EQ(2, outcome.status);
        EXPECT_EQ("The command line option --luadebugport needs a value: give it as the next "
                  "word (\"--luadebugport N\").",
                  outcome.message);
    }
    // These are refused: an empty word, values above 65535, any sign, hex, spaces, and more than
    // five digits even when the number is small. "000080" is refused here, while "00080" is
    // accepted in the test of accepted options, so the limit is on the digit count, not only on
    // the value.
    for (const char* bad : {"", "65536", "70000", "-1", "12ab", "0x10", "+80", " 80", "80 81",
                            "000080", "00000000000000000000000080", "99999999999999999999"}) {
        // The message quotes the bad value exactly as given, including an empty one.
        const Outcome outcome = Start({"--luadebugport", bad});
        EXPECT_EQ(2, outcome.status) << bad;
        EXPECT_EQ(std::string("The command line option --luadebugport needs a port number from "
                              "0 to 65535 (0 picks a free port), not \"") +
                      bad + "\".",
                  outcome.message);
    }
    // The "=" form of the option that takes a value gets its own explanation instead of the
    // generic near-miss message.
    EXPECT_EQ("The command line option --luadebugport takes its value as the next word "
              "(\"--luadebugport 4000\"), not after \"=\".",
              Start({"--luadebugport=4000"}).message);
}

TEST_F(CommandLineTest, EveryWordIsReadAsAnOptionItsValueOrAStrayWordThatIsNamed)
{
    // Shared endings for the two kinds of word: a word without a leading dash, and a dashed word
    // that is not a known option.
    const std::string stray = "\" is not an option (options begin with \"-\").";
    const std::string unknown = "\" is not one this program knows.";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"extra", "--windowed"}, "The command line word \"extra" + stray},
        // A word that begins with "-" is an option, whatever follows the dash.
        {{"-5"}, "The command line option \"-5" + unknown},
        {{"--nosound", "-1"}, "The command line option \"-1" + unknown},
        {{"--bogus", "--nosound"}, "The command line option \"--bogus" + unknown},
        // A slip of the keys is offered the nearest option.
        {{"--fullscren"}, "The command line option \"--fullscren\" is not one this program "
                          "knows (did you mean \"--fullscreen\"?)."},
        // An empty word is a stray word too, wherever it stands.
        {{""}, "An empty word on the command line is not an option (options begin with \"-\")."},
        {{"--nosound", "", "--windowed"},
         "An empty word on the command line is not an option (options begin with \"-\")."},
        // An option that takes a value takes one word: the next one is read on its own.
        {{"--luadebugport", "80", "81"},
         "The command line word \"81\" after \"--luadebugport 80" + stray},
        {{"--luadebugport", "80", "81", "--nosound"},
         "The command line word \"81\" after \"--luadebugport 80" + stray},
        {{"--luadebugport", "80", ""},
         "An empty word on the command line is not an option (options begin with \"-\")."},
        {{"--luadebugport", "80", "--luadebugport", "81"},
         "The command line option --luadebugport is given twice (\"--luadebugport\" and "
         "\"--luadebugport\"); give it once."},
        {{"--console", "extra"},
         "The command line option --console takes no value (given: "
         "\"--console extra\")."},
        {{"-f", "--windowed"},
         "Both fullscreen and windowed modes were specified on the command line. Give only one "
         "of --fullscreen and --windowed (given: \"-f\" and \"--windowed\")."},
        {{"--gamescreen", "--menuscreen"},
         "Two first screens were given on the command line. Give only one of --menuscreen, "
         "--mapscreen, --gamescreen and --testscreen (given: \"--gamescreen\" and "
         "\"--menuscreen\")."},
    };
    // Every message must match in full, and every case must stop with status 2.
    for (const auto& [words, message] : cases) {
        const Outcome outcome = Start(words);
        EXPECT_EQ(2, outcome.status) << message;
        EXPECT_EQ(message, outcome.message);
    }
    // A port value followed by another option is accepted: the value takes exactly one word, and
    // the following word is read as an option again.
    const Outcome port = Start({"--luadebugport", "8080", "--nosound"});
    EXPECT_FALSE(port.stopped) << port.message;
}

TEST_F(CommandLineTest, TheLogNamesTheWordsAsGiven)
{
    // The log goes to a file in the test's home folder until the capture is destroyed at the end
    // of the test.
    LogCapture capture(home.Path() + "/capture.log");
    // Parsing alone logs the words. Fresh then replaces the application, and the second parse logs
    // its own line.
    app->Parse({"/games/bumperlux", "--luadebugport", "80", "--nosound"});
    Fresh().Parse({"/games/bumperlux", "--nosound", ""});
    // Each word is quoted, an empty word shows as '', and a space comes before each line end; both
    // lines appear in parse order.
    EXPECT_EQ(
        (std::vector<std::string>{
            "Command Line Parameters: '/games/bumperlux' '--luadebugport' '80' '--nosound' \n",
            "Command Line Parameters: '/games/bumperlux' '--nosound' '' \n"}),
        capture.LinesStartingWith("Command Line Parameters:"));
}

TEST_F(CommandLineTest, TheOptionListHoldsExactlyTheOptionsRead)
{
    // --help stops with status 0 and an empty message; the full option list is carried in usage.
    const Outcome help = Start({"--help"});
    ASSERT_EQ(0, help.status);
    EXPECT_EQ("", help.message);
    // After a mistake, the same options in a few lines, each as it is written.
    const std::string summary = Start({"--bogus"}).usage;
    // After a mistake, the usage is only a short summary of at most eight lines.
    EXPECT_LE(SplitLines(summary).size(), 8u) << summary;
    std::multiset<std::string> summed;
    // Reads from "Options:" onward, stopping at the first word that begins with a quote; every
    // word that begins with a dash before that point counts as an option shown.
    std::istringstream words(summary.substr(summary.find("Options:")));
    for (std::string word; words >> word && word[0] != '"';)
        if (word[0] == '-')
            summed.insert(word);
    // Multisets, so an option shown twice or left out makes the comparison fail.
    std::multiset<std::string> read;
    for (const auto& option : kOptions)
        read.insert(option.first);
    EXPECT_EQ(read, summed) << summary;
    const std::vector<std::string> lines = SplitLines(help.usage);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Usage: bumperlux [option]...\n", lines[0]);
    // The forms are the left column: after the indent, up to the gap before the help.
    std::multiset<std::string> listed;
    // An option form is one or two dashes followed by a letter and then letters or digits, for
    // example "-h" or "--log0".
    const std::regex form("-{1,2}[A-Za-z][A-Za-z0-9]*");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Every line after the first starts with the two-space indent.
        ASSERT_EQ(0u, lines[i].find("  ")) << lines[i];
        // The left column runs from the indent to the next double space; if a line has no such
        // gap, find returns npos and substr takes the rest of the line.
        const std::string left = lines[i].substr(2, lines[i].find("  ", 2) - 2);
        for (std::sregex_iterator it(left.begin(), left.end(), form), end; it != end; ++it)
            listed.insert(it->str());
        // Each line of the full listing fits in 80 columns.
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
    }
    EXPECT_EQ(read, listed);
}
