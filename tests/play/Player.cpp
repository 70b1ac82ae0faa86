/*
 * Runs the game as a child process and drives it over two pipes: commands go to its standard
 * input, and dumps and diagnostics come back on its standard output. Each dump replaces the parsed
 * state that the queries read, so they show the game as of the last dump, not after later
 * commands. Quitting ends the input, drains the output and then collects the exit status.
 */
#include "Player.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Without a size the game runs with no renderer. A size alone drops that flag, and a size with
// nullRenderer passes both.
Player::Player(long seed, const std::string& dataDir, const std::string& size, bool withStderr,
               bool nullRenderer) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        error = "pipe failed";
        return;
    }
    pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (withStderr) dup2(out[1], 2);
        close(in[1]);
        close(out[0]);
        std::string seedText = std::to_string(seed);
        std::vector<std::string> args = {LUMIVEX_BINARY, "--headless", "--seed",   seedText,
                                         "--data-dir",   dataDir,      "--script", "-"};
        if (size.empty() || nullRenderer) args.push_back("--no-render");
        if (!size.empty()) args.insert(args.end(), {"--size", size});
        // Making the recordings of tests/replays: the first launch starts a recording, a restart adds
        // a session to it.
        if (const char* record = std::getenv("LUMIVEX_RECORD_REPLAY")) {
            struct stat st;
            // An empty file counts as not started, so the recording begins afresh.
            bool started = ::stat(record, &st) == 0 && st.st_size > 0;
            args.insert(args.end(), {started ? "--record-append" : "--record", record});
        }
        // These pointers borrow the strings in args, which must not change before execv. The list
        // has to end in a null.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(LUMIVEX_BINARY, argv.data());
        std::perror("exec " LUMIVEX_BINARY);
        // Reached only when execv fails. _exit skips the stdio buffers and exit handlers copied
        // from the parent, and quit() then reports 127.
        _exit(127);
    }
    // The parent drops the child's ends. If it kept the write end of the output pipe, reading
    // would never meet the end of file after the game exits.
    close(in[0]);
    close(out[1]);
    toGame = fdopen(in[1], "w");
    fromGame = fdopen(out[0], "r");
}

// While a recording is made, the last state this launch saw is kept beside it: the replay must end there.
void Player::keepLastDumpForRecording() {
    const char* record = std::getenv("LUMIVEX_RECORD_REPLAY");
    if (!record || !doc.IsObject()) return;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    doc.Accept(writer);
    if (FILE* f = std::fopen((std::string(record) + ".dump.json").c_str(), "w")) {
        std::fprintf(f, "%s\n", text.GetString());
        std::fclose(f);
    }
}

Player::~Player() {
    keepLastDumpForRecording();
    if (toGame) fclose(toGame);
    if (fromGame) fclose(fromGame);
    if (pid > 0) {
        int status = 0;
        // Zero means the child is still running, so it is terminated and then reaped. After a
        // successful quit() pid is -1 and this is skipped.
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
    }
}

bool Player::send(const std::string& line) {
    if (!toGame) return false;
    if (std::fputs((line + "\n").c_str(), toGame) < 0 || std::fflush(toGame) != 0) {
        error = "the game stopped reading at: " + line;
        return false;
    }
    return true;
}

bool Player::readLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(fromGame)) != EOF && c != '\n')
        line += char(c);
    // A last line without a newline still counts. A blank line gives true with empty text, and
    // false means the output has ended.
    return c != EOF || !line.empty();
}

bool Player::dump() {
    if (!send("dump -")) return false;
    std::string line;
    // Diagnostics share standard output, some of them JSON too (the saved arena run); the dump is the
    // object that opens with the screen.
    while (readLine(line)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (line.rfind("{\"screen\":", 0) != 0) {
            if (!line.empty()) diagnostics.push_back(line);
            continue;
        }
        doc.Parse(line.c_str());
        if (doc.HasParseError() || !doc.IsObject()) {
            error = "unreadable dump: " + line.substr(0, 200);
            return false;
        }
        return true;
    }
    error = "the game ended before dumping";
    return false;
}

bool Player::findElement(const std::string& name, ElementBox& out) const {
    if (!doc.IsObject() || !doc.HasMember("elements")) return false;
    for (const auto& e : doc["elements"].GetArray()) {
        if (name != e["name"].GetString()) continue;
        out.name = name;
        out.x = e["x"].GetFloat();
        out.y = e["y"].GetFloat();
        out.w = e["w"].GetFloat();
        out.h = e["h"].GetFloat();
        return true;
    }
    return false;
}

std::string Player::screen() const {
    return doc.IsObject() && doc.HasMember("screen") ? doc["screen"].GetString() : "";
}

std::string Player::topDialog() const {
    if (!doc.IsObject() || !doc.HasMember("dialogs") || doc["dialogs"].Empty()) return "";
    const auto& dialogs = doc["dialogs"];
    return dialogs[dialogs.Size() - 1]["class"].GetString();
}

int Player::quit() {
    keepLastDumpForRecording();
    send("quit");
    if (toGame) {
        fclose(toGame);
        toGame = nullptr;
    }
    std::string line;
    // Reads to the end before waiting: a game blocked on a full pipe would never exit, and waitpid
    // would hang.
    while (fromGame && readLine(line))
        if (!line.empty()) diagnostics.push_back(line);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        pid = -1;
        // A death by signal becomes 128 plus its number, as in a shell: signal 9 gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return -1;
}
