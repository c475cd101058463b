// SPDX-License-Identifier: GPL-3.0-or-later
// The script reader and the command line: what they refuse, and the
// transcript a script prints.
#include <gtest/gtest.h>

#include <sstream>

#include "Harness.h"
#include "app/Cli.h"
#include "app/ScriptFile.h"

namespace drommelby::test {
namespace {

struct ScriptRun {
    int status;
    std::string out, err;
};

ScriptRun runScriptText(const std::string& script) {
    std::ostringstream out, err;
    const int status = playScript(script, "<stdin>", out, err);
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
        {"clik title.Command1\n", "<stdin>:1: unknown command 'clik'"},
        {"print line\nclick nowhere.Command1\n", "<stdin>:2: unknown form 'nowhere'"},
        {"click title.Command9\n", "<stdin>:1: unknown control 'title.Command9'"},
        {"click title\n", "<stdin>:1: expected FORM.CONTROL, got 'title'"},
        {"click\n", "<stdin>:1: 'click' needs at least 1 argument"},
        {"click title 3\n", "<stdin>:1: 'click' takes FORM.CONTROL or FORM X Y"},
        {"click title x 3\n", "<stdin>:1: click position must be two whole numbers, got 'x' '3'"},
        {"\n\nwait -5\n", "<stdin>:3: wait must not be negative, got '-5'"},
        {"wait soon\n", "<stdin>:1: wait needs milliseconds as a whole number, got 'soon'"},
        {"wait 99999999999999999999\n", "<stdin>:1: wait is too long: '99999999999999999999'"},
        {"wait 1000000000001\n", "<stdin>:1: wait is too long: '1000000000001'"},
        {"\xEF\xBB\xBF"
         "clik\n",
         "<stdin>:1: unknown command 'clik'"},
        {"click title.\xC3\xA9\xFF\x01\n", "<stdin>:1: unknown control 'title.\xC3\xA9\\xff\\x01'"},
        {"click abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.x\n",
         "<stdin>:1: unknown form 'abcdefghijklmnopqrstuvwxyz0123456789\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...'"},
        {"wait\n", "<stdin>:1: 'wait' needs 1 argument"},
        {"wait 1 2\n", "<stdin>:1: too many arguments for 'wait'"},
        {"key Hyper+Q\n", "<stdin>:1: unknown key 'Hyper+Q'"},
        {"activate Form99\n", "<stdin>:1: unknown form 'Form99'"},
        {"print nothing\n", "<stdin>:1: unknown form 'nothing'"},
        {"print\n", "<stdin>:1: 'print' needs 1 argument"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = runScriptText(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.out, "") << c.script;
        EXPECT_EQ(r.err, std::string("drommelby: ") + c.error + "\n") << c.script;
    }
    const ScriptRun nul = runScriptText(std::string("print line\n\0\n", 13));
    EXPECT_EQ(nul.err, "drommelby: <stdin>:2: the line holds a NUL byte\n");
    std::ostringstream out, err;
    EXPECT_EQ(runScriptFile("/nonexistent/script", out, err), 2);
    EXPECT_EQ(err.str(), "drommelby: cannot read /nonexistent/script: No such file or directory\n");
    EXPECT_EQ(out.str(), "");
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
        {{"game.txt"}, "unexpected argument 'game.txt'"},
    };
    for (const auto& [args, message] : bad) {
        auto r = parse(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << message;
        EXPECT_EQ(std::get<std::string>(r), message);
    }
}

}  // namespace
}  // namespace drommelby::test
