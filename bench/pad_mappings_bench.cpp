// bench/pad_mappings_bench.cpp - what SDL takes to read a file of pad mappings before the window
// opens, by the number of its lines for this system, each a different pad.
//
// SDL looks each mapping it takes up among those it has, so the time grows with the square of the
// lines: the game's limit on the lines it hands SDL is set from these figures. The lines are of
// the length of the community file's (about 250 bytes); a line for another system costs SDL
// almost nothing, so only this system's count.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// count mapping lines for this system, each of its own pad, in the community file's form.
std::string mappingLines(int count) {
    std::string text = "# Game controller mappings\n";
    for (int i = 0; i < count; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "03000000%08x0000%012x", unsigned(i) * 2654435761u,
                      unsigned(i));
        text += std::string(guid) + ",Pad number " + std::to_string(i) +
                ",a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,"
                "leftshoulder:b4,leftstick:b9,lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,"
                "rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,start:b7,x:b2,y:b3,"
                "platform:Linux,\n";
    }
    return text;
}

void BM_AddPadMappings(benchmark::State& state) {
    const std::string text = mappingLines(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SDL_Init(SDL_INIT_GAMECONTROLLER);  // the built-in mappings alone, as at the start
        state.ResumeTiming();
        const int added = SDL_GameControllerAddMappingsFromRW(
            SDL_RWFromConstMem(text.data(), int(text.size())), 1);
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        if (added < state.range(0)) state.SkipWithError(SDL_GetError());
        SDL_Quit();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(text.size());
}
// The copies of the community file that Debian ships with other programs hold 212 to 299 lines for
// Linux (of 579 to 782); 4000 is the game's limit on a file's lines.
BENCHMARK(BM_AddPadMappings)
    ->Arg(750)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
