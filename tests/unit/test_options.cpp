// The command line and how start-up follows it on the fake platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/issue_data.h"
#include "core/options.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

struct Parsed {
    OptionsResult result;
    ProgramOptions options;
    std::string err;
};

// Builds an argument list as main receives it, with the program's name first and a null pointer
// last that the count leaves out. All words are stored before the first pointer is taken, because
// a growing vector moves its strings and would leave earlier pointers dangling.
Parsed parse(std::initializer_list<const char*> args) {
    std::vector<std::string> words = {"korvane"};
    for (const char* a : args) words.push_back(a);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Parsed p{};
    p.result = parseOptions(static_cast<int>(words.size()), argv.data(), &p.options, &p.err);
    return p;
}

TEST(Options, NoneGiveThePlainStart) {
    Parsed p = parse({});
    EXPECT_EQ(p.result, OptionsResult::Run);
    EXPECT_FALSE(p.options.windowed);
    EXPECT_EQ(p.options.startPage, 1);
    EXPECT_FALSE(p.options.skipIntro);
    EXPECT_FALSE(p.options.mute);
}

TEST(Options, ValuesAreTakenInEveryForm) {
    Parsed p = parse({"--window=2", "--page=5", "--skip-intro", "--mute"});
    ASSERT_EQ(p.result, OptionsResult::Run) << p.err;
    EXPECT_TRUE(p.options.windowed);
    EXPECT_EQ(p.options.windowScale, 2);
    EXPECT_EQ(p.options.startPage, 5);
    EXPECT_TRUE(p.options.skipIntro);
    EXPECT_TRUE(p.options.mute);

    // Here the page number is a word of its own. A bare --window is followed by another option,
    // which must not be taken for its scale.
    p = parse({"--window", "--page", "13"});
    ASSERT_EQ(p.result, OptionsResult::Run) << p.err;
    EXPECT_TRUE(p.options.windowed);
    EXPECT_EQ(p.options.windowScale, 0) << "no scale: the largest that fits";
    EXPECT_EQ(p.options.startPage, 13);
    EXPECT_EQ(parse({"--page=11"}).options.startPage, 11);

    p = parse({"--issue", "../issue-28/", "--watch"});
    ASSERT_EQ(p.result, OptionsResult::Run) << p.err;
    EXPECT_EQ(p.options.issueDir, "../issue-28/");
    EXPECT_TRUE(p.options.watch);
    EXPECT_EQ(parse({"--issue=x"}).options.issueDir, "x");
    EXPECT_FALSE(parse({"--page=2"}).options.watch) << "the plain start reads no folder";
    EXPECT_TRUE(parse({"--page=2"}).options.issueDir.empty());
}

TEST(Options, HelpAndVersionPrintAndEnd) {
    // Help wins even after a valid option. The first list spells out its type so that auto can
    // work out the type of the others.
    for (auto args : {std::initializer_list<const char*>{"--help"}, {"-h"}, {"--page=3", "--help"}})
        EXPECT_EQ(parse(args).result, OptionsResult::Help);
    EXPECT_EQ(parse({"--version"}).result, OptionsResult::Version);
    // GNU's form: name and version on the first line, then the build, copyright, licence and
    // where faults go.
    const std::string version = versionText("0123abcd4567", "Copyright (c) 2026 the KORVANE authors", "a@b.example");
    // The number comes from the content, so the expected texts follow the issue that is built in.
    const std::string issue = std::to_string(IssueNumber);
    EXPECT_EQ(version.substr(0, version.find('\n')), "korvane (KORVANE) " + issue);
    size_t built = version.find("Issue " + issue + " of KORVANE, built from commit 0123abcd4567.\n");
    size_t copyright = version.find("\nCopyright (c) 2026 the KORVANE authors.\n");
    size_t licence = version.find("MIT licence");
    size_t report = version.find("\nReport faults to <a@b.example>.\n");
    // The positions must rise, which fixes the order of the parts. A build line that is not found
    // gives npos, the largest value, and breaks the chain at once.
    EXPECT_TRUE(built < copyright && copyright < licence && licence < report) << version;
    EXPECT_NE(helpText("korvane", "a@b.example").find("\nReport faults to <a@b.example>.\n"), std::string::npos);
}

TEST(Options, TheUsageLineNamesTheProgramAsItWasRun) {
    // The name is what follows the last slash, with a suffix such as -27 kept. An empty or null
    // argv[0] falls back to korvane.
    const struct {
        const char* argv0;
        const char* name;
    } cases[] = {
        {"/usr/bin/korvane-27", "korvane-27"},  // the issue's own program
        {"/usr/bin/korvane", "korvane"},        // the alternatives' link
        {"build/korvane", "korvane"},
        {"korvane-28", "korvane-28"},
        {"", "korvane"},
        {nullptr, "korvane"},
    };
    for (const auto& c : cases) {
        const std::string name = programNameOf(c.argv0);
        EXPECT_EQ(name, c.name) << (c.argv0 ? c.argv0 : "(none)");
        // The name found is passed on to helpText, so the usage line is checked with the same name
        // a reader would have typed.
        const std::string help = helpText(name, "a@b.example");
        EXPECT_EQ(help.substr(0, help.find('\n')), "Usage: " + std::string(c.name) + " [OPTION]...");
    }
}

TEST(Options, HelpKeepsTheIssuesSecrets) {
    // Every "11" in the text is looked at, and the search moves on by one character so that
    // overlapping ones are found too. "F11" passes; "1-11" would fail, as would an "11" at the
    // very start, which has no character before it.
    const std::string help = helpText("korvane", "a@b.example");
    // No page 11 (the key F11 is no page) and no J of the intro's keys.
    for (size_t at = help.find("11"); at != std::string::npos; at = help.find("11", at + 1))
        EXPECT_TRUE(at > 0 && help[at - 1] == 'F') << help.substr(at > 10 ? at - 10 : 0, 20);
    EXPECT_EQ(help.find('J'), std::string::npos);
}

TEST(Options, MistakesGiveOneLineNamingThem) {
    // named is the piece of text the message must contain: the refused value or word in quotes, or
    // the option itself where a value is missing or not allowed.
    struct Case {
        std::initializer_list<const char*> args;
        const char* named;
    };
    // The values lie just outside what is accepted or are malformed: pages 0 and 14 surround the
    // range 1 to 13, and 5x has a valid number followed by a letter. The row with --page=2 and
    // --bogus shows that a good option does not hide a later mistake.
    const Case cases[] = {
        {{"--frobnicate"}, "'--frobnicate'"}, {{"-x"}, "'-x'"},          {{"--page=14"}, "'14'"},
        {{"--page=0"}, "'0'"},                {{"--page=5x"}, "'5x'"},   {{"--page=-3"}, "'-3'"},
        {{"--page"}, "--page"},               {{"--window=4"}, "'4'"},   {{"--window=big"}, "'big'"},
        {{"--mute=yes"}, "--mute"},           {{"stray"}, "'stray'"},    {{"--page=2", "--bogus"}, "'--bogus'"},
        {{"--issue"}, "--issue"},             {{"--issue="}, "--issue"}, {{"--watch=1"}, "--watch"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.result, OptionsResult::Error) << *c.args.begin();
        EXPECT_NE(p.err.find(c.named), std::string::npos) << p.err;
        // The message holds no line break at all, not even at its end.
        EXPECT_EQ(p.err.find('\n'), std::string::npos) << p.err;
        // With a start position of 0, rfind can match only at the front, so this checks the
        // prefix.
        EXPECT_EQ(p.err.rfind("korvane: ", 0), 0u) << p.err;
    }
}

// startUp reads the global programOptions, so each test sets its options first and then calls
// startUp itself; SetUp resets the fake platform and no more.
class StartOptions : public ::testing::Test {
protected:
    void SetUp() override { fakeReset(); }
    // The options and the reader outlive a test, so both go back to their start state, with page 1
    // loaded, or the next test would inherit a window, a page or the muted sound.
    void TearDown() override {
        programOptions = ProgramOptions{};
        resetReaderState();
        loadPage(1);
    }
};

TEST_F(StartOptions, PlainStartIsFullScreenWithCloseRequestsIgnored) {
    ASSERT_TRUE(startUp());
    EXPECT_FALSE(fakeDisplayMode().windowed);
    EXPECT_FALSE(fakeDisplayMode().askQuestion);
    // In full screen a close request does not end the program; the test of the window expects the
    // opposite.
    EXPECT_FALSE(fakeDisplayMode().closeRequestExits);
}

TEST_F(StartOptions, AWindowOfTheAskedScaleThatItsCloseButtonEnds) {
    programOptions.windowed = true;
    programOptions.windowScale = 3;
    ASSERT_TRUE(startUp());
    EXPECT_TRUE(fakeDisplayMode().windowed);
    EXPECT_EQ(fakeDisplayMode().windowScale, 3);
    EXPECT_TRUE(fakeDisplayMode().closeRequestExits);
}

TEST_F(StartOptions, TheReaderOpensOnTheAskedPage) {
    programOptions.startPage = 5;
    ASSERT_TRUE(startUp());
    EXPECT_EQ(reader.currentPage, 5);
    EXPECT_EQ(reader.displayedPage, 5);
    // Compared with the content's own line count, so that editing page 5 does not break the test.
    // The page numbers alone would not show that its text was loaded.
    EXPECT_EQ(reader.PageLineCount, IssuePages[5].lineCount) << "page 5 is loaded";
    EXPECT_EQ(reader.scrollLine, 1);
    EXPECT_EQ(reader.pixelOffset, 1);
}

TEST_F(StartOptions, TheSidPlayerWarmsUpOnlyForAnIntroTuneThatWillPlay) {
    struct Case {
        bool mute, skipIntro, warmUp;
    };
    // All four combinations of the two options: the warm-up is expected only when both are off,
    // since either one means that the tune will not play.
    for (const Case c : {Case{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}}) {
        // Each case needs an empty call log, or the warm-up of the first case would be counted
        // again in the next three.
        fakeReset();
        programOptions.mute = c.mute;
        programOptions.skipIntro = c.skipIntro;
        ASSERT_TRUE(startUp());
        const auto& calls = fakePlayerCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "warmUpSidPlayer"), c.warmUp ? 1 : 0)
            << "mute " << c.mute << ", skip intro " << c.skipIntro;
    }
}

TEST_F(StartOptions, MutedTheIntroIsSilentAndTheReaderStartsWithTheSoundOff) {
    programOptions.mute = true;
    ASSERT_TRUE(startUp());
    // Calls made during start-up are dropped, so the log covers just the intro and the hand-over.
    fakeClearPlayerCalls();
    // The key is scheduled beforehand because runIntro does not return until the intro is over.
    fakeSchedule(3, {InputEvent::Kind::KeyDown, VK_ESCAPE});
    runIntro(false);
    handOver();
    // front() is evaluated only when the check fails, and then the log has at least one entry.
    EXPECT_TRUE(fakePlayerCalls().empty()) << fakePlayerCalls().front();
    EXPECT_EQ(reader.soundOff, 1);
    // The first reader frame must not start a tune either while the sound is off.
    ASSERT_TRUE(readerFrame());
    EXPECT_TRUE(fakePlayerCalls().empty());

    // The mute tab brings tune 1.
    fakePush({InputEvent::Kind::MouseMove, 740, 68});
    // The press and the release are both taken in before the next frame, so that a single
    // readerFrame sees the whole click.
    fakePush({InputEvent::Kind::ButtonDown});
    fakePush({InputEvent::Kind::ButtonUp});
    fakeTakeIn();
    ASSERT_TRUE(readerFrame());
    EXPECT_EQ(reader.soundOff, 0);
    // This has to stop the test on an empty log, because back() below needs an entry.
    ASSERT_FALSE(fakePlayerCalls().empty());
    // Only the last call is compared, as starting a tune first logs a stop.
    EXPECT_EQ(fakePlayerCalls().back(), "playModule 1 " + std::to_string(TuneTable[1].size));
}

}  // namespace
