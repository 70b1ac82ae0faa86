// Time from process start to the first presented frame: the game's executable in a window against a
// bare SDL2 program that opens the same window and presents one cleared frame. Both run under SDL's
// offscreen video driver (and OpenAL Soft's null backend) and are timed from just before fork to the
// moment each reports its first present (monotonic clock). Each iteration runs one of each, the two
// taking turns to go first, so a change in the machine's load falls on both alike; the figure is the
// ratio of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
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

std::string dataDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/lumivex-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

std::vector<double> gLumivex, gBare; // seconds, one of each per iteration

void BM_FirstFramePairs(benchmark::State& state) {
    const std::vector<std::string> lumivex = {LUMIVEX_BINARY, "--data-dir", dataDir()};
    const std::vector<std::string> bare = {BARE_SDL_WINDOW};
    gLumivex.clear();
    gBare.clear();
    for (auto _ : state) {
        bool bareFirst = gBare.size() % 2 == 0;
        double first = firstFrameSeconds(bareFirst ? bare : lumivex);
        double second = firstFrameSeconds(bareFirst ? lumivex : bare);
        if (first < 0 || second < 0) {
            state.SkipWithError("no first frame");
            return;
        }
        gBare.push_back(bareFirst ? first : second);
        gLumivex.push_back(bareFirst ? second : first);
        state.SetIterationTime(gLumivex.back());
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

BENCHMARK(BM_FirstFramePairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (gLumivex.empty() || gBare.empty()) return 1;
    double ours = median(gLumivex), peer = median(gBare);
    std::printf(
        "start to first presented frame, %zu alternating pairs: lumivex median %.1f ms (%.1f-%.1f), bare SDL "
        "window median %.1f ms (%.1f-%.1f), ratio %.3f (goal at most 1.30: %s)\n",
        gLumivex.size(), ours * 1e3, *std::min_element(gLumivex.begin(), gLumivex.end()) * 1e3,
        *std::max_element(gLumivex.begin(), gLumivex.end()) * 1e3, peer * 1e3,
        *std::min_element(gBare.begin(), gBare.end()) * 1e3,
        *std::max_element(gBare.begin(), gBare.end()) * 1e3, ours / peer,
        ours / peer <= 1.3 ? "met" : "not met");
    return 0;
}
