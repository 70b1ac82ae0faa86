/*
 * Tests the settings store against real files in throwaway folders: when changes reach the disk,
 * where the folder is by default, what becomes of a file that does not parse, and whether a write
 * can be interrupted without damage. The store is one object per process, so a test that wants to
 * see what was really saved resets it and opens the folder again. The last test forks children
 * that write until they are killed, while the parent inspects the file each one leaves.
 */
#include "StorageTestSupport.h"

#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lx;

namespace {

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

class UserSettingsTest : public SettingsFixture {};

} // namespace

TEST_F(UserSettingsTest, ValuesPersistAtTheEndOfTheFrameThatChangedThem) {
    TempDir dir;
    settings()->open(dir.path);
    EXPECT_EQ(settings()->getInteger("inf-score", -1), -1);
    settings()->setInteger("inf-score", 12);
    // The quotes inside the value must be escaped in the JSON file and come back unchanged.
    settings()->setString("spell-equipped-0", "fireball \"big\"");
    settings()->setInteger("gone", 1);
    settings()->remove("gone");
    EXPECT_FALSE(exists(dir.path + "/settings.json")) << "nothing is written before the frame ends";
    settings()->endOfFrame();
    ASSERT_TRUE(exists(dir.path + "/settings.json"));

    // Empties the store in memory, so the values checked below can only come from the file.
    settings()->resetForTests();
    settings()->open(dir.path);
    EXPECT_EQ(settings()->getInteger("inf-score"), 12);
    EXPECT_EQ(settings()->getString("spell-equipped-0"), "fireball \"big\"");
    EXPECT_FALSE(settings()->has("gone"));
    EXPECT_EQ(settings()->getString("inf-score", "dflt"), "dflt") << "an integer is not a string";
    EXPECT_EQ(dir.files(), std::vector<std::string>{"settings.json"}) << "no temporary file is left behind";
}

TEST_F(UserSettingsTest, DataDirectoryDefaultsToXdgDataHome) {
    TempDir dir;
    // The variable matters only while open("") picks the folder. It is unset straight afterwards
    // so that later tests do not inherit it, and getDataDir still answers with the folder chosen.
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    settings()->open("");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(settings()->getDataDir(), dir.path + "/lumivex");
    settings()->setInteger("version", 3);
    settings()->flush();
    EXPECT_TRUE(exists(dir.path + "/lumivex/settings.json"));
}

TEST_F(UserSettingsTest, AnUnparsableFileIsKeptAsideAndTheGameStartsEmpty) {
    TempDir dir;
    const std::string broken = "{\"version\": 3, \"uuid\": ";
    std::ofstream(dir.path + "/settings.json") << broken;
    testing::internal::CaptureStderr();
    settings()->open(dir.path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settings()->all().empty());
    EXPECT_NE(err.find(dir.path + "/settings.json"), std::string::npos) << err;
    std::vector<std::string> files = dir.files();
    // A single file means the broken one was renamed and not copied: settings.json is gone until
    // the next write.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("settings.json.broken-", 0), 0u) << files[0];
    EXPECT_EQ(slurp(dir.path + "/" + files[0]), broken) << "the broken file is kept as it was";
    // The next write starts a fresh file beside the kept one.
    settings()->setInteger("version", 4);
    settings()->flush();
    EXPECT_EQ(dir.files().size(), 2u);
}

// A child process rewrites the settings in a loop, alternating between two documents, and is killed
// at random moments. Every kill must leave a file that parses and holds one document or the other.
TEST_F(UserSettingsTest, SurvivesBeingKilledAtRandomMomentsDuringWrites) {
    TempDir dir;
    const std::string path = dir.path + "/settings.json";
    const std::string tmp = path + ".tmp";
    // Long values make each write take longer, so more kills land inside one, and a different
    // letter in each shows which document a pad came from.
    const std::string padA(20000, 'a'), padB(20000, 'b');
    const int kKills = 200;
    int midWrite = 0, tmpLeft = 0;
    // The child raises this flag around each flush(); a kill that finds it raised interrupted a write.
    auto* writing = static_cast<volatile int*>(
        mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(writing, MAP_FAILED);
    srand48(20261223);
    for (int kill = 0; kill < kKills; ++kill) {
        // The child sends one byte through this pipe after its first flush, so no kill comes
        // before a complete file exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // The child never leaves the loop below: it ends by SIGKILL or _exit, and so never
            // runs the parent's checks or the test framework's cleanup.
            UserSettings* s = UserSettings::get();
            s->open(dir.path);
            for (long i = 0;; ++i) {
                bool odd = i % 2;
                // Counter and pad change together, 0 with the a's and 1 with the b's, so any other
                // pairing in the file betrays a mix of two writes.
                s->setInteger("counter", odd ? 1 : 0);
                s->setString("pad", odd ? padB : padA);
                *writing = 1;
                s->flush();
                *writing = 0;
                if (i == 0) {
                    char c = 1;
                    if (write(ready[1], &c, 1) != 1) _exit(1);
                }
            }
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 and fail the test, where it would otherwise wait for ever.
        close(ready[1]);
        *writing = 0;
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Waits 0 to 2999 microseconds, to spread the kills over different points of the write
        // loop.
        usleep(useconds_t(lrand48() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The flag and the files are looked at only once the child is gone, when nothing can
        // change them any more.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (*writing) ++midWrite;
        if (exists(tmp)) {
            ++tmpLeft;
            // Removed so that the next round counts only a temporary file its own child left.
            unlink(tmp.c_str());
        }
        std::string text = slurp(path);
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.HasParseError())
            << "kill " << kill << " left a torn file of " << text.size() << " bytes";
        ASSERT_TRUE(doc.HasMember("counter") && doc["counter"].IsInt());
        int counter = doc["counter"].GetInt();
        ASSERT_TRUE(counter == 0 || counter == 1);
        ASSERT_EQ(std::string(doc["pad"].GetString()), counter ? padB : padA) << "a mix of two writes";
    }
    munmap(const_cast<int*>(writing), sizeof(int));
    RecordProperty("kills_mid_write", midWrite);
    std::printf("%d of %d kills landed while a write was in progress (%d left a temporary file)\n", midWrite,
                kKills, tmpLeft);
    // With 200 kills, at least 50 must interrupt a write and 25 leave a temporary file; otherwise
    // the test could pass without having tried an interruption.
    EXPECT_GE(midWrite, kKills / 4) << "too few kills interrupted a write for the test to mean anything";
    EXPECT_GE(tmpLeft, kKills / 8) << "too few kills caught the new file half-written beside the old one";
}
