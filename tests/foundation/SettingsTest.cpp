/*
 * Tests how Settings reads settings.ini. Lookups share one forward pass through the file: each
 * getValue or getInt carries on from where the last one stopped. A key not found before the end
 * answers "NULL" or 0, and so does every later lookup. Keys are case-sensitive, blanks are kept, a
 * line of 300 characters ends the pass, and integers parse like stream extraction. A missing,
 * unopened or unreadable file answers "NULL" to everything.
 */
#include "Settings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// One lookup and its answer: getInt when `number` is given, else getValue.
struct Lookup {
    std::string key;
    std::string text;
    // Chooses getInt and compares against number; otherwise getValue is compared against text.
    bool asInt = false;
    int number = 0;
};

Lookup text(const std::string& key, const std::string& value) {
    return {key, value};
}
Lookup number(const std::string& key, int value) {
    return {key, "", true, value};
}

// The game's four lookups, in the game's order.
std::vector<Lookup> gameLookups(const std::string& mode, int pitch, int yaw, int speed) {
    // The order matters, because a lookup cannot see lines that an earlier one has already passed.
    return {text("G_GAMEMODESTRING", mode), number("I_MOUSE_SENSPITCH", pitch),
            number("I_MOUSE_SENSYAW", yaw), number("GAME_SPEED", speed)};
}

// Runs the lookups in order on one reader.
void expectLookups(Settings& settings, const std::vector<Lookup>& lookups) {
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.key);
        if (lookup.asInt) {
            EXPECT_EQ(settings.getInt(lookup.key), lookup.number);
        } else {
            EXPECT_EQ(settings.getValue(lookup.key), lookup.text);
        }
    }
}

struct SettingsCase {
    const char* name;
    std::string file;
    std::vector<Lookup> lookups;
};

// "K=" plus 297 characters makes a line of 299; the next string makes one of 300.
const std::string kLine299 = "K=" + std::string(297, 'v');
const std::string kLine300 = "K=" + std::string(298, 'v');

const SettingsCase kCases[] = {
    {"AllFourInOrder",
     "G_GAMEMODESTRING=1024x768:32@60\nI_MOUSE_SENSPITCH=5\nI_MOUSE_SENSYAW=7\nGAME_SPEED=100\n",
     gameLookups("1024x768:32@60", 5, 7, 100)},
    {"OtherLinesAnywhereBetween",
     "; Herder\n\nG_GAMEMODESTRING=800x600\nno equals sign here\nOTHER=1\nI_MOUSE_SENSPITCH=-3\n"
     "[section]\nI_MOUSE_SENSYAW=4\n# GAME_SPEED=1\nGAME_SPEED=2",
     gameLookups("800x600", -3, 4, 2)},
    {"YawBeforePitchLosesTheLaterKeys",
     "G_GAMEMODESTRING=640x480\nI_MOUSE_SENSYAW=7\nI_MOUSE_SENSPITCH=5\nGAME_SPEED=100\n",
     gameLookups("640x480", 5, 0, 0)},
    {"MissingKeyReadsToTheEnd", "I_MOUSE_SENSPITCH=5\nI_MOUSE_SENSYAW=7\nGAME_SPEED=100\n",
     gameLookups("NULL", 0, 0, 0)},
    {"BlanksAreNotTrimmed",
     "G_GAMEMODESTRING =wrong\nG_GAMEMODESTRING= 800x600 \nI_MOUSE_SENSPITCH= 12\nI_MOUSE_SENSYAW=\t-4\n",
     gameLookups(" 800x600 ", 12, -4, 0)},
    {"KeysAreCaseSensitive",
     "g_gamemodestring=800x600\nG_GAMEMODESTRING=1024x768\n",
     {text("G_GAMEMODESTRING", "1024x768")}},
    {"ValueKeepsFurtherEqualsSigns", "A=b=c\n=lonely\n", {text("A", "b=c"), text("", "lonely")}},
    {"EmptyValue",
     "G_GAMEMODESTRING=\nI_MOUSE_SENSPITCH=\n",
     {text("G_GAMEMODESTRING", ""), number("I_MOUSE_SENSPITCH", 0)}},
    {"ValueNullReadsAsMissing", "A=NULL\nB=3\n", {number("A", 0), number("B", 3)}},
    {"SameKeyTwiceGivesTheNextEachTime", "A=1\nA=2\n", {number("A", 1), number("A", 2), number("A", 0)}},
    {"WindowsLineEnds",
     "G_GAMEMODESTRING=800x600\r\nI_MOUSE_SENSPITCH=5\r\nI_MOUSE_SENSYAW=6\r\nGAME_SPEED=7\r\n",
     gameLookups("800x600", 5, 6, 7)},
    {"CarriageReturnInsideALineIsKept", "A=x\ry\nB=z\r", {text("A", "x\ry"), text("B", "z\r")}},
    {"LastLineWithoutLineEnd", "A=1\nB=last", {text("A", "1"), text("B", "last"), text("C", "NULL")}},
    {"EmptyFile", "", gameLookups("NULL", 0, 0, 0)},
    {"LineOf299CharactersIsReadWhole",
     kLine299 + "\nB=1\n",
     {text("K", std::string(297, 'v')), number("B", 1)}},
    {"LineOf299CharactersWithWindowsLineEnd",
     kLine299 + "\r\nB=1\r\n",
     {text("K", std::string(297, 'v')), number("B", 1)}},
    {"LineOf299CharactersAtTheEnd", kLine299, {text("K", std::string(297, 'v'))}},
    {"LineOf300CharactersEndsThePass",
     "A=1\n" + kLine300 + "\nB=2\n",
     {number("A", 1), text("B", "NULL"), text("B", "NULL")}},
    {"LongLineEndsTheLookupThatMeetsIt",
     std::string(5000, '=') + "\nA=1\n",
     {text("A", "NULL"), number("A", 0)}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsOrder : public testing::TestWithParam<SettingsCase> {
protected:
    // Constructed before each test body runs and destroyed after it.
    TempWorkingFolder scratch;
};

TEST_P(SettingsOrder, LookupsAnswerInOneForwardPass) {
    writeFile("settings.ini", GetParam().file);
    // 0 means the file is opened; the no-file cases below pass 1 so that it is not.
    Settings settings(0);
    expectLookups(settings, GetParam().lookups);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsOrder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

class SettingsTest : public testing::Test {
protected:
    TempWorkingFolder scratch;
};

TEST_F(SettingsTest, IntegersAreReadLikeAStreamExtraction) {
    struct Case {
        const char* value;
        int expected;
    };
    // Stream-like parsing: "12abc" stops at 12 and "3.9" stops at 3. Text that is not a number, or
    // a value outside int range such as 2147483648, gives 0. "0x1F" is read as decimal.
    const Case intCases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999", 0},
        {"0x1F", 0},
        {"007", 7},
    };
    std::string file;
    for (const Case& c : intCases) {
        // Every line uses the key N, so each getInt below reads the next N line in turn.
        file += std::string("N=") + c.value + "\n";
    }
    writeFile("settings.ini", file);
    Settings settings(0);
    for (const Case& c : intCases) {
        EXPECT_EQ(settings.getInt("N"), c.expected) << '"' << c.value << '"';
    }
}

TEST(SettingsWithoutAFile, EveryLookupAnswersNull) {
    const std::string readable =
        "G_GAMEMODESTRING=800x600\nI_MOUSE_SENSPITCH=5\nI_MOUSE_SENSYAW=6\nGAME_SPEED=7\n";
    struct Case {
        const char* name;
        int dontOpen;
        std::function<void()> prepare;
    };
    // The "not opened" case has a readable file, yet still answers "NULL", because the constructor
    // was told not to open it.
    const Case noFileCases[] = {
        {"missing", 0, [] {}},
        {"not opened", 1, [&] { writeFile("settings.ini", readable); }},
        // A directory opens as a stream, but every read of it fails.
        {"unreadable", 0, [] { std::filesystem::create_directory("settings.ini"); }},
    };
    for (const Case& c : noFileCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the file written by one case from clashing with the
        // directory made by the next.
        TempWorkingFolder scratch;
        c.prepare();
        Settings settings(c.dontOpen);
        expectLookups(settings, gameLookups("NULL", 0, 0, 0));
    }
}

TEST_F(SettingsTest, FileIsOpenedOnceAtConstruction) {
    writeFile("settings.ini", "A=1\nB=2\n");
    Settings settings(0);
    EXPECT_EQ(settings.getInt("A"), 1);
    // The file is replaced after construction, yet B still reads 2: reading continues from the
    // stream opened at construction.
    std::filesystem::remove("settings.ini");
    writeFile("settings.ini", "B=99\n");
    EXPECT_EQ(settings.getInt("B"), 2);
}

} // namespace
