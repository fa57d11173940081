// One tick of a walled field with 1, 10 and 50 balls, their trails and motion blur on:
// the world's step with the balls' contact handling, then every ball's tick (speed
// regulation, effects) and the particles' tick, and the deletion of expired particles.
// Reports the time per tick and per ball. Also the most balls a game holds heaped in one
// place, passing through each other, as a wind leaves them: every two of them touch. Runs from the
// build folder: the game's scripts come from the source tree, the ball images from the build's
// Assets/.
#include "core/Random.h"
#include "field/Ball.h"
#include "lua/MakoLuaState.h"
#include "scene/ParticleManager.h"
#include "support/BenchGame.h"
#include "support/Figure.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

LuaPlus::LuaObject SpeedTable()
{
    LuaPlus::LuaState* state = GetGlobalLuaState();
    MakoLuaState::LoadString(state, "_bench_ball = {speed = 600}");
    return state->GetGlobal("_bench_ball");
}

// The game's walls and the balls with their emitters.
class Field : public benchgame::BenchField
{
public:
    explicit Field(int balls)
    {
        MakoSrand(5);
        for (int i = 0; i < balls; ++i) {
            const double angle = 0.4 + 2.399 * i;
            Ball* ball = new Ball(40 + (i * 53) % 560, 60 + (i * 37) % 380, 600 * std::cos(angle),
                                  600 * std::sin(angle), true);
            // A breakthru ball always leaves a trail; at 600 px/s it shows 7 blur copies.
            ball->SetCorona("Breakthru");
            ball->ApplyProperties(SpeedTable());
            Place(ball);
        }
    }
};

void RunField(benchmark::State& bench, bool lowEffects)
{
    benchgame::OpenGame();
    const int balls = int(bench.range(0));
    Ball::SetLowEffects(lowEffects);
    Field field(balls);
    Ball::SetLowEffects(false);
    for (int i = 0; i < 30; ++i) // trails and blur in full flow
        field.Tick();
    for (auto _ : bench)
        field.Tick();
    bench.counters["ticks/s"] =
        benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["s/ball"] =
        benchmark::Counter(double(bench.iterations()) * balls,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench.counters["particles"] = double(field.logic.GetParticles()->GetChildren().size());
}

void BM_BallFieldTick(benchmark::State& bench)
{
    RunField(bench, false);
}
BENCHMARK(BM_BallFieldTick)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same without trails and blur ("--lowFX"): what the balls and the world cost alone.
void BM_BallFieldTickLowEffects(benchmark::State& bench)
{
    RunField(bench, true);
}
BENCHMARK(BM_BallFieldTickLowEffects)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// The most balls in play, passing through each other, in one heap that flies as one: a
// contact for every two of them in every sub-step. Always the same 200 ticks: the heap's
// first ticks cost far more than its later ones, so a count left to the timer would weigh
// them by how fast the build is.
class Heap : public benchgame::BenchField
{
public:
    explicit Heap(int balls)
    {
        MakoSrand(5);
        for (int i = 0; i < balls; ++i) {
            Ball* ball = new Ball(300 + (i % 8) * 0.5, 200 + (i / 8) * 0.5, 240.0, 180.0, true);
            ball->ApplyProperties(SpeedTable());
            ball->SetBallPass(true);
            Place(ball);
        }
    }
};

// One tick of the heap (never inlined, so that run_benchmarks counts the instructions of the
// heap's ticks alone: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect=*HeapTimedTick*, bench/RunAll.cmake). A contact of two balls that pass
// through each other pushes nothing, and the world leaves it out of the snapping of neighbouring
// contacts' normals, whose cost is the square of the contacts listed on a geometry: run_benchmarks
// holds these ticks to kHeapTickInstructions (RunAll.cmake), which a world that listed them too
// passes many times over.
[[gnu::noinline]] void HeapTimedTick(Heap& heap)
{
    heap.Tick();
}

void BM_BallHeapTick(benchmark::State& bench)
{
    benchgame::OpenGame();
    Ball::SetLowEffects(true);
    Heap heap(int(bench.range(0)));
    Ball::SetLowEffects(false);
    for (auto _ : bench)
        HeapTimedTick(heap);
    bench.counters["ticks/s"] =
        benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
}
// 200 ticks, or as many as BB_BENCH_PASSES gives (fewer under a profiler).
BENCHMARK(BM_BallHeapTick)
    ->Arg(64)
    ->Iterations(benchfigure::Passes(200))
    ->Unit(benchmark::kMicrosecond);

} // namespace
