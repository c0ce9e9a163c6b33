// Broken asset files and settings through the real executable: a broken model ends start-up with a
// message naming it, a broken texture leaves its model untextured, and odd settings either play or end
// with a message. Never a signal, a hang or a sanitizer report: every wait has a limit, a game still
// running at the end is killed by the harness and fails the case, and the harness fails a case whose game
// wrote a sanitizer report (the sanitizer build's run of these tests).
#include "HerderRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const std::vector<std::string> kModels = {
    "AniSheepRun2.fbx", "AniTarvelinRun5.fbx", "AniWolfRun4.fbx",
    "Flag.fbx",         "Level01Boden3.fbx",   "Level01Version6.fbx",
    "Oeltank.fbx",      "Rocket.fbx",          "Schachbrettkugel100.fbx",
    "Sky.fbx"};
const std::vector<std::string> kUncompressedTextures = {"AniSheepRun2.tga", "Oeltank.tga",  "Skyred.tga",
                                                        "Tarvelin.tga",     "Terrain2.tga", "Wolf2.tga",
                                                        "orange.tga"};
// Run-length coded: data that ends between two packets is a whole image whose remaining pixels are
// black, and the demo files' packets end exactly at their halves.
const std::vector<std::string> kRleTextures = {"Flag.tga", "Rocket.tga", "checkerboard.tga"};

enum class Damage { Missing, Truncated, Overwritten };

// 64 bytes of 0xff in the middle of the file: in a model's text that is no token the reader knows.
void damage(const fs::path& file, Damage kind) {
    if (kind == Damage::Missing) {
        fs::remove(file);
        return;
    }
    const auto size = fs::file_size(file);
    if (kind == Damage::Truncated) {
        fs::resize_file(file, size / 2);
        return;
    }
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size / 2));
    out << std::string(64, '\xff');
}

std::string damageName(Damage kind) {
    switch (kind) {
    case Damage::Missing:
        return "Missing";
    case Damage::Truncated:
        return "Truncated";
    case Damage::Overwritten:
        return "Overwritten";
    }
    return "";
}

const std::vector<Damage> kEveryDamage = {Damage::Missing, Damage::Truncated, Damage::Overwritten};

class HerderBadInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under scripts/headless-x.sh"; }
};

class BrokenModelTest : public HerderBadInputTest,
                        public ::testing::WithParamInterface<std::tuple<std::string, Damage>> {};

TEST_P(BrokenModelTest, EndsStartUpWithAMessageNamingTheFile) {
    // Named, not bound: C++17 lets no lambda capture a structured binding, and clang holds to it.
    const std::string& model = std::get<0>(GetParam());
    const Damage kind = std::get<1>(GetParam());
    HerderRun run(kDefaultSettings, [&](const fs::path& directory) { damage(directory / model, kind); });
    EXPECT_EQ(1, run.waitForExit(milliseconds(60000))) << run.errors();
    const std::string message =
        "model file \"" + model + "\" could not be imported: the level cannot be built";
    EXPECT_NE(std::string::npos, run.errors().find(message)) << run.errors();
}

INSTANTIATE_TEST_SUITE_P(EveryModel, BrokenModelTest,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::ValuesIn(kEveryDamage)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             name = name.substr(0, name.find('.'));
                             return name + "_" + damageName(std::get<1>(info.param));
                         });

void damageTextures(const fs::path& directory, Damage kind) {
    for (const auto* list : {&kUncompressedTextures, &kRleTextures}) {
        for (const std::string& texture : *list) {
            damage(directory / texture, kind);
        }
    }
}

void expectTextureFailuresLogged(const std::string& log, const std::vector<std::string>& textures) {
    for (const std::string& texture : textures) {
        EXPECT_NE(std::string::npos, log.find("Unable to load the Texture '" + texture + "'"))
            << texture << "\n"
            << log;
    }
}

// All ten textures broken the same way in one start-up: each failure is its own log line, and the game
// plays on with the models untextured.
TEST_F(HerderBadInputTest, MissingTexturesAreLoggedAndPlayGoesOn) {
    HerderRun run(kDefaultSettings,
                  [](const fs::path& directory) { damageTextures(directory, Damage::Missing); });
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors() << run.log();
    expectTextureFailuresLogged(run.log(), kUncompressedTextures);
    expectTextureFailuresLogged(run.log(), kRleTextures);
    EXPECT_EQ(0, run.quitWithEscape()) << run.errors();
}

TEST_F(HerderBadInputTest, TexturesCutInHalfAreLoggedOrEndEarlyAndPlayGoesOn) {
    HerderRun run(kDefaultSettings,
                  [](const fs::path& directory) { damageTextures(directory, Damage::Truncated); });
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors() << run.log();
    expectTextureFailuresLogged(run.log(), kUncompressedTextures);
    EXPECT_EQ(0, run.quitWithEscape()) << run.errors();
}

// The pixels of an image have no check of their own: bytes overwritten there are a picture with a wrong
// patch (or, coded, a packet that runs past the image, refused), and play goes on.
TEST_F(HerderBadInputTest, TexturesWithOverwrittenPixelsPlay) {
    HerderRun run(kDefaultSettings,
                  [](const fs::path& directory) { damageTextures(directory, Damage::Overwritten); });
    ASSERT_TRUE(run.waitUntilPlaying()) << run.errors() << run.log();
    EXPECT_EQ(0, run.quitWithEscape()) << run.errors();
}

struct SettingsCase {
    const char* name;
    std::optional<std::string> settings;
    // The game-mode string as read: everything after the first "=", or "NULL" where the key cannot be
    // read (no file, no such line, or a line too long for the reader).
    const char* gameMode;
};

const std::string kLongLine = "G_GAMEMODESTRING=1024x768:32" + std::string(300, ' ') + "\n";

class OddSettingsTest : public HerderBadInputTest, public ::testing::WithParamInterface<SettingsCase> {};

// Either the game plays and ends cleanly on Escape, or it ends at once with a message and status 1;
// either way the log starts with the game-mode string as read.
TEST_P(OddSettingsTest, PlayOrEndWithAMessage) {
    HerderRun run(GetParam().settings);
    if (run.waitUntilPlaying()) {
        // The mouse factors at work: turning and the camera height.
        xdotool("mousemove 512 384 mousemove 700 500 mousemove 100 100 keydown w");
        std::this_thread::sleep_for(milliseconds(300));
        xdotool("keyup w");
        EXPECT_EQ(0, run.quitWithEscape()) << run.errors();
    } else {
        EXPECT_EQ(1, run.waitForExit(milliseconds(20000))) << run.errors();
        EXPECT_FALSE(run.errors().empty());
    }
    const std::string log = run.log();
    EXPECT_EQ(GetParam().gameMode, log.substr(0, log.find('\n'))) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OddSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", std::nullopt, "NULL"}, SettingsCase{"Empty", "", "NULL"},
        SettingsCase{"LongLine", kLongLine + "I_MOUSE_SENSPITCH=8\nI_MOUSE_SENSYAW=3\nGAME_SPEED=1\n",
                     "NULL"},
        SettingsCase{"LongLineOfGarbage", std::string(400, 'x') + "\n" + kDefaultSettings, "NULL"},
        SettingsCase{"KeysInAnotherOrder",
                     "GAME_SPEED=1\nI_MOUSE_SENSYAW=3\nI_MOUSE_SENSPITCH=8\nG_GAMEMODESTRING=1024x768:32\n",
                     "1024x768:32"},
        SettingsCase{"Garbage",
                     "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=abc\nI_MOUSE_SENSYAW=\n"
                     "GAME_SPEED=1e999\n\x01\x02\xff==",
                     "1024x768:32"},
        SettingsCase{"HugeGameSpeed",
                     "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=8\n"
                     "I_MOUSE_SENSYAW=3\nGAME_SPEED=1000000\n",
                     "1024x768:32"},
        SettingsCase{"NegativeMouseFactors",
                     "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=-8\n"
                     "I_MOUSE_SENSYAW=-3\nGAME_SPEED=1\n",
                     "1024x768:32"},
        SettingsCase{"ZeroMouseFactors",
                     "G_GAMEMODESTRING=1024x768:32\nI_MOUSE_SENSPITCH=0\n"
                     "I_MOUSE_SENSYAW=0\nGAME_SPEED=0\n",
                     "1024x768:32"},
        SettingsCase{"GameModeGarbage",
                     "G_GAMEMODESTRING=banana\nI_MOUSE_SENSPITCH=8\n"
                     "I_MOUSE_SENSYAW=3\nGAME_SPEED=1\n",
                     "banana"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
