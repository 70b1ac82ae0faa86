// Time from process start to the first presented frame: the game's executable in a window against a
// bare SDL2 program that opens the same window and presents one cleared frame. Both run under SDL's
// offscreen video driver (and OpenAL Soft's null backend), are timed from just before fork to the
// moment each reports its first present (monotonic clock), and are run alternately.
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Runs the program, returns seconds from fork to its reported first frame, or a negative value.
double firstFrameSeconds(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    double start = monotonic();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        close(pipeFds[0]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("LUMIVEX_QUIT_AFTER_FIRST_FRAME", "1", 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    size_t at = output.find("first frame presented at ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not report a first frame:\n%s\n", argv[0].c_str(), output.c_str());
        return -1;
    }
    return std::strtod(output.c_str() + at + std::strlen("first frame presented at "), nullptr) - start;
}

void run(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        double seconds = firstFrameSeconds(argv);
        if (seconds < 0) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

std::string dataDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/lumivex-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

void BM_LumivexFirstFrame(benchmark::State& state) {
    run(state, {LUMIVEX_BINARY, "--data-dir", dataDir()});
}
void BM_BareSdlWindowFirstFrame(benchmark::State& state) {
    run(state, {BARE_SDL_WINDOW});
}

BENCHMARK(BM_BareSdlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LumivexFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printWallRatio("start to first presented frame", "BM_LumivexFirstFrame",
                            "BM_BareSdlWindowFirstFrame", 1.5);
    return 0;
}
