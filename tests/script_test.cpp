// SPDX-License-Identifier: GPL-3.0-or-later
// The script reader and the command line: what they refuse, and the
// transcript a script prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Harness.h"
#include "app/Cli.h"
#include "app/ScriptFile.h"

namespace drommelby::test {
namespace {

using namespace std::string_literals;

struct ScriptRun {
    int status;
    std::string out, err;
};

ScriptRun runScriptText(const std::string& script) {
    std::ostringstream out, err;
    const int status = playScript(script, "standard input", out, err);
    return {status, out.str(), err.str()};
}

TEST(ScriptTest, StoryThenStartThenState) {
    const ScriptRun r = runScriptText("click title.Command2\nclick title.Command1\nprint state\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "load title\nshow title\n"
              "> click title.Command2\n"
              "msgbox 64 \"Story\" " +
                  quoteText(text::kStory) +
                  "\n"
                  "> click title.Command1\n"
                  "load info\nshow info\nload Form1\nshow Form1\nunload title\n"
                  "> print state\n"
                  "= state elevator=1 gotenvelope=0 gotpen=0 gotpaper=0 gotstamp=0 paperin=0 addressed=0 "
                  "stamped=0 letterready=0 missing=\"\" mailbox=0 gottwig=0 mailsent=0 dynamitein=0 gottrowel=0\n");
}

TEST(ScriptTest, CommentsBlankLinesAndSpacingAreForgiven) {
    const ScriptRun r = runScriptText("# a comment\n\n   print   line   # trailing\r\n\tprint windows\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "load title\nshow title\n> print line\n= line \"\"\n> print windows\n= windows title\n");
}

TEST(ScriptTest, PrintNeverLoadsAnything) {
    const ScriptRun r = runScriptText("print info\nprint info.Label1\nprint title.Command1\nprint windows\n");
    EXPECT_EQ(r.out,
              "load title\nshow title\n"
              "> print info\n= info unloaded\n"
              "> print info.Label1\n= info.Label1 unloaded\n"
              "> print title.Command1\n= title.Command1 visible=1 enabled=1 left=3480 top=840 width=2775 "
              "height=495 caption=\"&Start\"\n"
              "> print windows\n= windows title\n");
}

TEST(ScriptTest, AnUnreachableClickIsIgnoredAndLoadsNothing) {
    const ScriptRun r = runScriptText(
        "click info.Label1\nprint info\nclick title 300 70\nclick title 5 5\n"
        "click Form1 300 244\n");
    EXPECT_EQ(r.out,
              "load title\nshow title\n"
              "> click info.Label1\nignored click info.Label1\n"
              "> print info\n= info unloaded\n"
              "> click title 300 70\nhit title.Command1\nload info\nshow info\nload Form1\nshow Form1\n"
              "unload title\n"
              "> click title 5 5\nignored click title 5 5\n"
              "> click Form1 300 244\nhit Form1\n");
}

TEST(ScriptTest, MalformedScriptsAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"clik title.Command1\n", "standard input:1: unknown command 'clik'"},
        {"print line\nclick nowhere.Command1\n", "standard input:2: unknown form 'nowhere'"},
        {"click title.Command9\n", "standard input:1: unknown control 'title.Command9'"},
        {"click title\n", "standard input:1: expected FORM.CONTROL, got 'title'"},
        {"click\n", "standard input:1: 'click' needs at least 1 argument"},
        {"click title 3\n", "standard input:1: 'click' takes FORM.CONTROL or FORM X Y"},
        {"click title x 3\n", "standard input:1: click position must be two whole numbers, got 'x' '3'"},
        {"\n\nwait -5\n", "standard input:3: wait must not be negative, got '-5'"},
        {"wait soon\n", "standard input:1: wait needs milliseconds as a whole number, got 'soon'"},
        {"wait 99999999999999999999\n", "standard input:1: wait is too long: '99999999999999999999'"},
        {"wait 1000000000001\n", "standard input:1: wait is too long: '1000000000001'"},
        {"\xEF\xBB\xBF"
         "clik\n",
         "standard input:1: unknown command 'clik'"},
        {"click title.\xC3\xA9\xFF\x01\n", "standard input:1: unknown control 'title.\xC3\xA9\\xff\\x01'"},
        {"click abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.x\n",
         "standard input:1: unknown form 'abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...'"},
        {"wait\n", "standard input:1: 'wait' needs 1 argument"},
        {"wait 1 2\n", "standard input:1: too many arguments for 'wait'"},
        {"key Hyper+Q\n", "standard input:1: unknown key 'Hyper+Q'"},
        {"activate Form99\n", "standard input:1: unknown form 'Form99'"},
        {"print nothing\n", "standard input:1: unknown form 'nothing'"},
        {"print\n", "standard input:1: 'print' needs 1 argument"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = runScriptText(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.out, "") << c.script;
        EXPECT_EQ(r.err, std::string("drommelby: ") + c.error + "\n") << c.script;
    }
    // What is no script in the form it must have is refused as a whole, saying why.
    const std::vector<std::pair<std::string, const char*>> forms = {
        {"\xFF\xFEp\0r\0i\0n\0t\0"s, "standard input: it is UTF-16 text; a script is UTF-8 (or plain ASCII)"},
        {"\xFE\xFF\0p\0r"s, "standard input: it is UTF-16 text; a script is UTF-8 (or plain ASCII)"},
        {"\0p\0r\0i\0n\0t\0 \0l\0i\0n\0e\0\n"s,
         "standard input: it is UTF-16 text; a script is UTF-8 (or plain ASCII)"},
        {"p\0r\0i\0n\0t\0 \0l\0i\0n\0e\0\n\0"s,
         "standard input: it is UTF-16 text; a script is UTF-8 (or plain ASCII)"},
        {"print line\rprint state\r"s,
         "standard input: its lines end in CR alone; a script's lines end in LF (or CR LF)"},
        {"wait 600000000000\nprint line\nwait 400000000001\n"s,
         "standard input:3: the script waits longer than 1000000000000 ms in all"},
    };
    for (const auto& [script, error] : forms) {
        const ScriptRun r = runScriptText(script);
        EXPECT_EQ(r.status, 2) << error;
        EXPECT_EQ(r.out, "") << error;
        EXPECT_EQ(r.err, std::string("drommelby: ") + error + "\n");
    }
    const ScriptRun nul = runScriptText(std::string("print line\n\0\n", 13));
    EXPECT_EQ(nul.err, "drommelby: standard input:2: the line holds a NUL byte\n");
    std::ostringstream out, err;
    EXPECT_EQ(runScriptFile("/nonexistent/script", out, err), 2);
    EXPECT_EQ(err.str(), "drommelby: cannot read /nonexistent/script: No such file or directory\n");
    EXPECT_EQ(out.str(), "");
}

// The longest waits a script may hold: the clock reaches its far end with the fuse's tick on time, and
// one millisecond more, or the same wait thousands of times (which would run the clock's microseconds
// past their range), is refused before anything runs.
TEST(ScriptTest, TheLongestWaitsKeepTheClockInRange) {
    std::string lightTheFuse;
    {
        std::ifstream death(DROMMELBY_SCRIPTS "/death.script");
        for (std::string line; std::getline(death, line) && line != "wait 9000";) lightTheFuse += line + "\n";
    }
    const ScriptRun lit = runScriptText(lightTheFuse + "wait 999999999999\nwait 1\nprint line\n");
    EXPECT_EQ(lit.status, 0) << lit.err;
    EXPECT_NE(lit.out.find("> wait 999999999999\ntick info.Timer1\nline \"The dynamite blows up in your hand!  "
                           "(Stupid)\"\n"),
              std::string::npos)
        << lit.out;
    EXPECT_TRUE(
        lit.out.ends_with("> wait 1\n> print line\n= line \"The dynamite blows up in your hand!  (Stupid)\"\n"));

    std::string endless;
    for (int i = 0; i < 9300; ++i) endless += "wait 1000000000000\n";
    const ScriptRun r = runScriptText(endless);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out.size() << " bytes played";
    EXPECT_EQ(r.err, "drommelby: standard input:2: the script waits longer than 1000000000000 ms in all\n");

    HeadlessFront front;
    Game game(front, world());
    front.advance(game.runtime(), kMaxScriptWaitMs);
    EXPECT_EQ(front.now(), kMaxScriptWaitMs * 1000);
}

// Every message that echoes input shows it the same way.
TEST(EchoTest, ControlBytesAreEscapedAndLongTextIsCut) {
    const std::string forty(40, 'x');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "''"},
        {"plain.script", "'plain.script'"},
        {"a\x1b[31mb", "'a\\x1b[31mb'"},
        {"/nonexistent/\x1b[2J", "'/nonexistent/\\x1b[2J'"},
        {"tab\there\nnewline\r\x7f", "'tab\\x09here\\x0anewline\\x0d\\x7f'"},
        {"nul\0byte"s, "'nul\\x00byte'"},
        {"csi\xC2\x9B"
         "2J",
         "'csi\\xc2\\x9b2J'"},  // the 8-bit control sequence introducer
        {"bad\xFF\xC3utf8\xE2\x82", "'bad\\xff\\xc3utf8\\xe2\\x82'"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2'"},
        {forty, "'" + forty + "'"},
        {forty + "y", "'" + forty + "...'"},
        {std::string(5000, '-'), "'" + std::string(40, '-') + "...'"},
        {std::string(39, 'x') + "\xC3\xA9\xC3\xA9", "'" + std::string(39, 'x') + "\xC3\xA9...'"},
    };
    for (const auto& [input, shown] : cases) EXPECT_EQ(showInMessage(input), shown) << input;
    EXPECT_EQ(showInMessage("dir/\x1bname", Quotes::Bare), "dir/\\x1bname");
}

TEST(CommandLineTest, OptionsAndRefusals) {
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "drommelby");
        return parseCommandLine(static_cast<int>(args.size()), args.data());
    };
    EXPECT_EQ(std::get<Options>(parse({})).mode, Options::Mode::Play);
    EXPECT_EQ(std::get<Options>(parse({"--help"})).mode, Options::Mode::Help);
    EXPECT_EQ(std::get<Options>(parse({"--version"})).mode, Options::Mode::Version);
    EXPECT_EQ(std::get<Options>(parse({"--script", "-"})).script, "-");
    EXPECT_EQ(std::get<Options>(parse({"--script=a b"})).script, "a b");
    EXPECT_TRUE(std::get<Options>(parse({"--trace"})).trace);
    EXPECT_EQ(std::get<Options>(parse({"--scale", "3"})).scale, 3);
    // Help and the version stand alone, whatever good options come with them.
    EXPECT_EQ(std::get<Options>(parse({"--trace", "--help", "--script", "-"})).mode, Options::Mode::Help);
    EXPECT_EQ(std::get<Options>(parse({"--desktop", "--windows", "--version"})).mode, Options::Mode::Version);
    EXPECT_EQ(std::get<Options>(parse({"--help", "--version"})).mode, Options::Mode::Help);
    // "--" ends the options, and an option's value may look like one.
    EXPECT_EQ(std::get<Options>(parse({"--trace", "--"})).mode, Options::Mode::Play);
    EXPECT_EQ(std::get<Options>(parse({"--script", "--"})).script, "--");
    EXPECT_EQ(std::get<Options>(parse({"--script", "-", "--"})).mode, Options::Mode::Script);
    const std::string longOption = "--" + std::string(5000, 'x');
    EXPECT_EQ(std::get<std::string>(parse({longOption.c_str()})), "unknown option '--" + std::string(38, 'x') + "...'");
    const std::vector<std::pair<std::vector<const char*>, const char*>> bad = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--script"}, "option '--script' needs a file name (or '-')"},
        {{"--scale", "0"}, "option '--scale' needs a whole number from 1 to 8, got '0'"},
        {{"--scale", "2.5"}, "option '--scale' needs a whole number from 1 to 8, got '2.5'"},
        {{"--scale"}, "option '--scale' needs a whole number from 1 to 8"},
        {{"--trace=yes"}, "option '--trace' takes no value"},
        {{"--script", "-", "--trace"},
         "option '--script' plays without windows; it cannot be combined with window "
         "options"},
        {{"--script", "a", "--script", "b"}, "option '--script' given twice"},
        {{"--scale", "2", "--scale", "3"}, "option '--scale' given twice"},
        {{"--scale=2", "--scale", "2"}, "option '--scale' given twice"},
        {{"--trace", "--trace"}, "option '--trace' given twice"},
        {{"--desktop", "--desktop"}, "option '--desktop' given twice"},
        {{"-h", "--help"}, "option '--help' given twice"},
        {{"--desktop", "--windows"}, "options '--desktop' and '--windows' exclude each other"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--version", "--scale", "9"}, "option '--scale' needs a whole number from 1 to 8, got '9'"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"--script="}, "option '--script' needs a file name (or '-')"},
        {{"game.txt"}, "unexpected argument 'game.txt'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--trace"}, "unexpected argument '--trace'"},
        {{"--", "--"}, "unexpected argument '--'"},
        {{"a\x1b[31mb"}, "unexpected argument 'a\\x1b[31mb'"},
        {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
        {{"--scale=\x1b"}, "option '--scale' needs a whole number from 1 to 8, got '\\x1b'"},
    };
    for (const auto& [args, message] : bad) {
        auto r = parse(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << message;
        EXPECT_EQ(std::get<std::string>(r), message);
    }
}

}  // namespace
}  // namespace drommelby::test
