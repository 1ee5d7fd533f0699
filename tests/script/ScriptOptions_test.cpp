/*
 * Checks how a command line becomes a ScriptOptions value, or the message that refuses it. The
 * tests hand their arguments to Parse, which lays them out as main would get them and calls
 * ParseScriptOptions. Tables of cases cover single options: what is accepted and the values it
 * leaves, what is refused and in which words, and which format OutputFormat then picks. The loops
 * further down cover rules between options, such as which format takes which option and what
 * --from rules out. Each case builds its own argument list, so no case relies on one before it.
 */
#include "script/ScriptOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace orivane {
namespace {

// Takes the arguments without the program's name and gives back the parser's own result, error
// included, so a test can look at either. The strings die when this returns: whatever a test reads
// from the options has to be held by the options themselves, not point into argv. Only the test of
// the fill's character set passes a charset of its own.
Result<ScriptOptions> Parse(std::vector<std::string> args,
                            const TerminalCharset& charset = TerminalCharset()) {
  // Has to come before the pointers are taken: inserting at the front moves the strings, and
  // pointers to them from before would no longer hold.
  args.insert(args.begin(), "orivane");
  std::vector<char*> argv;
  // By reference, since data() of a loop copy would dangle as soon as the next argument is
  // reached.
  for (std::string& arg : args) argv.push_back(arg.data());
  // The null ends argv as it does for main, but argc leaves it out: for {"-s", "2"} argc is 3,
  // counting the program's name, while argv holds 4 pointers.
  argv.push_back(nullptr);
  return ParseScriptOptions(static_cast<int>(args.size()), argv.data(), charset);
}

TEST(ScriptOptions, TheDefaults) {
  const Result<ScriptOptions> parsed = Parse({});
  // An ASSERT, not an EXPECT, because the options are read through *parsed next and a refused line
  // has none to read.
  ASSERT_TRUE(parsed) << parsed.Why();
  const ScriptOptions& options = *parsed;
  EXPECT_FALSE(options.fill) << "as entered";
  EXPECT_EQ(options.scale, 1);
  // The same value that "-o -" leaves, so an output left out and one given as "-" read alike.
  EXPECT_EQ(options.output, "-");
  EXPECT_FALSE(options.print);
  EXPECT_FALSE(options.destination);
  EXPECT_FALSE(options.format) << "chosen by where the banner goes";
  EXPECT_TRUE(options.texts.empty());
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.version);
}

// Each option, short and long, in each of getopt_long's spellings.
struct Accepted {
  std::vector<std::string> args;
  // The fill as its byte in code page 437, not as the character typed: U+2588 arrives as three
  // UTF-8 bytes and becomes 219. Empty means no --fill was given.
  std::optional<int> fill;
  int scale;
  std::string output;
  bool print;
  std::optional<std::string> destination;
  // Set by --format alone. With "-o x.pdf" it stays empty, and the name's suffix counts only once
  // OutputFormat is asked.
  std::optional<Format> format;
  std::vector<std::string> texts;
};

class AcceptedOptions : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedOptions, AreRead) {
  const Accepted& expected = GetParam();
  const Result<ScriptOptions> parsed = Parse(expected.args);
  ASSERT_TRUE(parsed) << parsed.Why();
  const ScriptOptions& options = *parsed;
  // The fill is turned into an int to match the table's type, so '#' is compared as 35 and a
  // failure shows numbers.
  EXPECT_EQ(options.fill ? std::optional<int>(*options.fill) : std::nullopt, expected.fill);
  EXPECT_EQ(options.scale, expected.scale);
  EXPECT_EQ(options.output, expected.output);
  EXPECT_EQ(options.print, expected.print);
  EXPECT_EQ(options.destination, expected.destination);
  EXPECT_EQ(options.format, expected.format);
  EXPECT_EQ(options.texts, expected.texts);
}

// Rows worth knowing before changing an option's name: "--fil" is taken because only --fill begins
// so, while "--fi" is refused elsewhere as it also fits --fit. In "-pd" the p takes no argument,
// so d is read as the next option and PDF as its value. An option given twice keeps its last
// value: "-s 3 -s 1" leaves 1. An empty argument is still a TEXT, giving a list of one empty
// string rather than an empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedOptions,
    testing::Values(
        Accepted{{"-f", "#", "Hi"}, '#', 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"-f#", "Hi"}, '#', 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"--fill=\xE2\x96\x88", "Hi"}, 219, 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"--fill", "\t", "Hi"}, 9, 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"--fil=\xE2\x98\xBA", "Hi"}, 1, 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"-s", "3", "Hi"}, {}, 3, "-", false, {}, {}, {"Hi"}},
        Accepted{{"-s2", "Hi"}, {}, 2, "-", false, {}, {}, {"Hi"}},
        Accepted{{"--scale=1", "Hi"}, {}, 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"-o", "x.ban", "Hi"}, {}, 1, "x.ban", false, {}, {}, {"Hi"}},
        Accepted{{"--output=-", "Hi"}, {}, 1, "-", false, {}, {}, {"Hi"}},
        Accepted{{"-p", "Hi"}, {}, 1, "-", true, {}, {}, {"Hi"}},
        Accepted{{"-pd", "PDF", "Hi"}, {}, 1, "-", true, "PDF", {}, {"Hi"}},
        Accepted{{"--print", "--destination=lj", "Hi"}, {}, 1, "-", true, "lj", {}, {"Hi"}},
        // A printer named alone prints there; with -o it is the file's printer.
        Accepted{{"-d", "PDF", "Hi"}, {}, 1, "-", true, "PDF", {}, {"Hi"}},
        Accepted{{"-d", "PDF", "-o", "x.pdf", "Hi"}, {}, 1, "x.pdf", false, "PDF", {}, {"Hi"}},
        Accepted{{"-d", "PDF", "-p", "-o", "x.pdf", "Hi"}, {}, 1, "x.pdf", true, "PDF", {}, {"Hi"}},
        Accepted{{"--format=ban"}, {}, 1, "-", false, {}, Format::kBan, {}},
        Accepted{{"--format", "TEXT"}, {}, 1, "-", false, {}, Format::kText, {}},
        Accepted{{"--form=Ban"}, {}, 1, "-", false, {}, Format::kBan, {}},
        // Options and TEXT in any order, TEXT kept word for word; -- ends the options.
        Accepted{{"a", "-s", "2", " b "}, {}, 2, "-", false, {}, {}, {"a", " b "}},
        Accepted{{"--", "-s", "--help"}, {}, 1, "-", false, {}, {}, {"-s", "--help"}},
        Accepted{{"-s", "3", "-s", "1", "x"}, {}, 1, "-", false, {}, {}, {"x"}},
        Accepted{{""}, {}, 1, "-", false, {}, {}, {""}}));

// --copies=3 is kept as the pair copies and 3, in one list with the pairs from --print-option.
// "media=A5" loses the option's own name first and is then split at its remaining equals sign. The
// -p is needed here, as job options without a print job are refused.
TEST(ScriptOptions, JobOptionsAreKeptInOrder) {
  const Result<ScriptOptions> parsed = Parse({"-p", "--copies=3", "--print-option=media=A5",
                                              "--print-option", "sides=two-sided-long-edge", "Hi"});
  ASSERT_TRUE(parsed) << parsed.Why();
  EXPECT_EQ(parsed->jobOptions,
            (std::vector<std::pair<std::string, std::string>>{
                {"copies", "3"}, {"media", "A5"}, {"sides", "two-sided-long-edge"}}));
  EXPECT_TRUE(Parse({"--list-printers"})->listPrinters);
  // The printed picture takes the picture's options.
  EXPECT_TRUE(Parse({"-p", "--solid", "Hi"}));
  EXPECT_TRUE(Parse({"-p", "--no-solid", "--fit", "Hi"}));
}

TEST(ScriptOptions, HelpAndVersionAreNoted) {
  EXPECT_TRUE(Parse({"--help", "x"})->help);
  EXPECT_TRUE(Parse({"-h"})->help);
  // Clustered short options: p takes no argument, so the h after it is an option of its own and
  // not p's value.
  EXPECT_TRUE(Parse({"-ph"})->help);
  EXPECT_TRUE(Parse({"--version"})->version);
  EXPECT_TRUE(Parse({"--vers"})->version);
}

// Every way the command line can be wrong, and the words that say so.
struct Refused {
  std::vector<std::string> args;
  std::string error;
};

// Two tables feed this suite, "Table" and "Pictures". Their prefixes must differ, since the prefix
// is part of each generated test's name.
class RefusedOptions : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOptions, SayWhatIsWrong) {
  const Result<ScriptOptions> parsed = Parse(GetParam().args);
  EXPECT_FALSE(parsed);
  // The whole message is compared, so a change of a single word in the parser's wording has to be
  // made in these tables too.
  EXPECT_EQ(parsed.Why(), GetParam().error);
}

// Text from the user is shown in shell quoting, with control characters and bad bytes as escapes:
// ESC followed by [2J closes the quote, gives $'\033' in octal and opens the quote again for [2J,
// and byte FF gives $'\377'. The three ill-formed sequences would decode to U+0000, U+D800 and
// U+110000. "--scale=22" shows that the whole value is judged, not its first digit.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOptions,
    testing::Values(
        Refused{{"-x"}, "invalid option -- 'x'"},
        Refused{{"--bogus"}, "unrecognized option '--bogus'"},
        Refused{{"-s"}, "option requires an argument -- 's'"},
        Refused{{"--scale"}, "option '--scale' requires an argument"},
        Refused{{"--print=yes"}, "option '--print' doesn't allow an argument"},
        Refused{{"-s", "0"}, "invalid scale '0': it is 1, 2 or 3"},
        Refused{{"-s", "4"}, "invalid scale '4': it is 1, 2 or 3"},
        Refused{{"--scale=22"}, "invalid scale '22': it is 1, 2 or 3"},
        Refused{{"-f", ""}, "the fill character is empty: give one character"},
        Refused{{"-f", "ab"}, "the fill character 'ab' is more than one character"},
        // Byte 13 means "as entered", whichever character it is typed as: CR or the note.
        Refused{{"-f", "\r"},
                "the fill character ''$'\\r' is byte 13 (CR) in code page 437, which means \"as "
                "entered\" (leave --fill out to build each letter from itself)"},
        Refused{{"-f", "\xE2\x99\xAA"},
                "the fill character '\xE2\x99\xAA' is byte 13 (CR) in code page 437, which means "
                "\"as entered\" (leave --fill out to build each letter from itself)"},
        Refused{{"-f", "\xE2\x82\xAC"},
                "the fill character '\xE2\x82\xAC' has no form in code "
                "page 437"},
        Refused{{"-f", "\xFF"}, "the fill character ''$'\\377' is not valid UTF-8"},
        // An overlong NUL, a surrogate, a value past U+10FFFF.
        Refused{{"-f", "\xE0\x80\x80"},
                "the fill character ''$'\\340\\200\\200' is not valid UTF-8"},
        Refused{{"-f", "\xED\xA0\x80"},
                "the fill character ''$'\\355\\240\\200' is not valid UTF-8"},
        Refused{{"-f", "\xF4\x90\x80\x80"},
                "the fill character ''$'\\364\\220\\200\\200' is not valid UTF-8"},
        Refused{{"--format=cp437"}, "invalid format 'cp437': it is text, ban, pdf, svg or png"},
        Refused{{"--format="}, "invalid format '': it is text, ban, pdf, svg or png"},
        Refused{{"--encoding=utf-8"}, "unrecognized option '--encoding=utf-8'"},
        Refused{{"--copies=2", "-o", "x.txt", "Hi"},
                "--copies and --print-option are for a print job: give --print"},
        Refused{{"--copies=0", "-p", "Hi"},
                "invalid copies '0': it is a whole number from 1 to 9999"},
        Refused{{"--print-option=nothing", "-p", "Hi"},
                "invalid print option 'nothing': it is NAME=VALUE"},
        // What the user typed is shown, its control characters never raw.
        Refused{{"-s", "\x1b[2J"}, "invalid scale ''$'\\033''[2J': it is 1, 2 or 3"},
        Refused{{"--format=\x1b]0;x\a"},
                "invalid format ''$'\\033'']0;x'$'\\a': it is text, ban, pdf, svg or png"},
        Refused{{"-f", "\x1b\x1b"},
                "the fill character ''$'\\033\\033' is more than one character"},
        Refused{{"-\x1b"}, "invalid option -- ''$'\\033'"},
        Refused{{"--\x1b[2J"}, "unrecognized option '--'$'\\033''[2J'"},
        Refused{{"--pr\x1b=1"}, "unrecognized option '--pr'$'\\033''=1'"},
        Refused{{"--print=\x1b"}, "option '--print' doesn't allow an argument"}));

// The same character comes in as different bytes by charset: E9 alone is e acute in ISO-8859-1 and
// becomes byte 130 of code page 437. The bytes C3 A9, which are one e acute in UTF-8, count as two
// characters here and are refused as a fill.
TEST(ScriptOptions, TheFillIsReadInTheGivenSet) {
  const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1);
  const Result<ScriptOptions> parsed = Parse({"-f", "\xE9"}, *latin1);
  ASSERT_TRUE(parsed) << parsed.Why();
  EXPECT_EQ(parsed->fill, 130) << "e acute";
  EXPECT_FALSE(Parse({"-f", "\xC3\xA9"}, *latin1)) << "two Latin-1 characters";
}

// Without --format the output's name chooses: a .BAN file, in any case, is the banner file;
// every other name, and standard output, text. --format wins either way.
struct FormatCase {
  std::vector<std::string> args;
  Format format;
};

class FormatChoice : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatChoice, FollowsTheSuffixUnlessTold) {
  const Result<ScriptOptions> parsed = Parse(GetParam().args);
  ASSERT_TRUE(parsed) << parsed.Why();
  // OutputFormat gets the whole options because its answer rests on two of them: the format if one
  // was given, else the output's name.
  EXPECT_EQ(OutputFormat(*parsed), GetParam().format) << testing::PrintToString(GetParam().args);
}

// Only what follows the last dot counts, and it has to match whole: "hello.ban.txt" and
// "hello.bank" are text. A name that is nothing but a suffix, ".pdf", has no stem before its dot
// and is text as well.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatChoice,
    testing::Values(
        FormatCase{{}, Format::kText}, FormatCase{{"-o", "-"}, Format::kText},
        FormatCase{{"-o", "HELLO.BAN"}, Format::kBan},
        FormatCase{{"-o", "hello.ban"}, Format::kBan},
        FormatCase{{"-o", "dir/Hello.Ban"}, Format::kBan},
        FormatCase{{"-o", "hello.txt"}, Format::kText}, FormatCase{{"-o", "hello"}, Format::kText},
        FormatCase{{"-o", "hello.ban.txt"}, Format::kText},
        FormatCase{{"-o", "hello.bank"}, Format::kText},
        FormatCase{{"-o", "hello_ban"}, Format::kText},
        FormatCase{{"-o", "/dev/null"}, Format::kText},
        FormatCase{{"-o", "x.ban", "--format=text"}, Format::kText},
        FormatCase{{"-o", "x.txt", "--format=ban"}, Format::kBan},
        FormatCase{{"--format=ban"}, Format::kBan}, FormatCase{{"-o", "x.pdf"}, Format::kPdf},
        FormatCase{{"-o", "dir/X.PDF"}, Format::kPdf}, FormatCase{{"-o", "x.svg"}, Format::kSvg},
        FormatCase{{"-o", "x.Png"}, Format::kPng}, FormatCase{{"-o", ".pdf"}, Format::kText},
        FormatCase{{"-o", "x.pdf.txt"}, Format::kText}, FormatCase{{"-o", "x.text"}, Format::kText},
        FormatCase{{"-o", "x.pdf", "--format=ban"}, Format::kBan},
        FormatCase{{"--format=PNG"}, Format::kPng}));

// The options of a picture, read into what the drawing is asked for.
struct PictureCase {
  std::vector<std::string> args;
  // Sizes are in points, 72 to the inch: letter is 8.5 by 11 inches, so 612 by 792. A strip has a
  // length of 0, and a width of 0 too when none was named.
  std::optional<PaperChoice> paper;
  int dpi;
  // Three states: empty when neither option was given, else true for --solid and false for
  // --no-solid. Giving both leaves the later one, so "--solid --no-solid" is false and not empty.
  std::optional<bool> solid;
  bool fit;
  std::optional<std::string> from;
};

class PictureOptions : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureOptions, AreRead) {
  const PictureCase& expected = GetParam();
  const Result<ScriptOptions> parsed = Parse(expected.args);
  ASSERT_TRUE(parsed) << parsed.Why();
  EXPECT_EQ(parsed->paper.has_value(), expected.paper.has_value());
  // The check above has already reported a paper on one side only; without this condition the
  // reads below would go through an empty optional.
  if (parsed->paper && expected.paper) {
    EXPECT_EQ(parsed->paper->strip, expected.paper->strip);
    // Widths in millimetres do not come out even: 210 mm is 210 / 25.4 * 72 = 595.2756, which the
    // table gives as 595.28. The sheet called a4 is in whole points instead, 595 by 842.
    EXPECT_NEAR(parsed->paper->width, expected.paper->width, 0.01);
    EXPECT_NEAR(parsed->paper->length, expected.paper->length, 0.01);
  }
  EXPECT_EQ(parsed->dpi, expected.dpi);
  EXPECT_EQ(parsed->solid, expected.solid);
  EXPECT_EQ(parsed->fit, expected.fit);
  EXPECT_EQ(parsed->from, expected.from);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureOptions,
    testing::Values(
        PictureCase{{"-o", "x.pdf", "Hi"}, {}, 96, {}, false, {}},
        PictureCase{
            {"-o", "x.pdf", "--paper=A4", "Hi"}, PaperChoice{false, 595, 842}, 96, {}, false, {}},
        PictureCase{{"-o", "x.pdf", "--paper", "letter", "Hi"},
                    PaperChoice{false, 612, 792},
                    96,
                    {},
                    false,
                    {}},
        PictureCase{{"-o", "x.pdf", "--paper=legal", "Hi"},
                    PaperChoice{false, 612, 1008},
                    96,
                    {},
                    false,
                    {}},
        PictureCase{
            {"-o", "x.pdf", "--paper=a3", "Hi"}, PaperChoice{false, 842, 1191}, 96, {}, false, {}},
        PictureCase{
            {"-o", "x.pdf", "--paper=strip", "Hi"}, PaperChoice{true, 0, 0}, 96, {}, false, {}},
        PictureCase{{"-o", "x.pdf", "--paper=strip:8.5in", "Hi"},
                    PaperChoice{true, 612, 0},
                    96,
                    {},
                    false,
                    {}},
        PictureCase{{"-o", "x.pdf", "--paper=Strip:210mm", "Hi"},
                    PaperChoice{true, 595.28, 0},
                    96,
                    {},
                    false,
                    {}},
        PictureCase{{"-o", "x.png", "--dpi=300", "Hi"}, {}, 300, {}, false, {}},
        PictureCase{{"-o", "x.png", "--dpi", "10", "Hi"}, {}, 10, {}, false, {}},
        PictureCase{{"-o", "x.png", "--dpi=1200", "Hi"}, {}, 1200, {}, false, {}},
        PictureCase{{"-o", "x.svg", "--solid", "Hi"}, {}, 96, true, false, {}},
        PictureCase{{"-o", "x.svg", "--solid", "--no-solid", "Hi"}, {}, 96, false, false, {}},
        PictureCase{{"--format=pdf", "--fit", "Hi"}, {}, 96, {}, true, {}},
        PictureCase{{"-o", "x.pdf", "--from", "A.BAN"}, {}, 96, {}, false, "A.BAN"}));

// Values just outside what the accepted table takes: 9 and 1201 next to the limits 10 and 1200, a
// strip width without its unit, a width of zero, and "stripe", which merely begins like strip.
// With "--format=text -o x.pdf" the refusal names text, because --format outranks the suffix
// before options are held against the format.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedOptions,
    testing::Values(
        Refused{{"-o", "x.pdf", "--paper=a9"},
                "invalid paper 'a9': it is a4, letter, legal, a3 or another sheet's name, or "
                "strip[:WIDTH] with WIDTH such as 8.5in or 210mm"},
        Refused{{"-o", "x.pdf", "--paper=strip:8.5"},
                "invalid paper 'strip:8.5': it is a4, letter, legal, a3 or another sheet's name, "
                "or strip[:WIDTH] with WIDTH such as 8.5in or 210mm"},
        Refused{{"-o", "x.pdf", "--paper=strip:0in"},
                "invalid paper 'strip:0in': it is a4, letter, legal, a3 or another sheet's name, "
                "or strip[:WIDTH] with WIDTH such as 8.5in or 210mm"},
        Refused{{"-o", "x.pdf", "--paper=stripe"},
                "invalid paper 'stripe': it is a4, letter, legal, a3 or another sheet's name, or "
                "strip[:WIDTH] with WIDTH such as 8.5in or 210mm"},
        Refused{{"-o", "x.png", "--dpi=9"},
                "invalid dpi '9': it is a whole number from 10 to 1200"},
        Refused{{"-o", "x.png", "--dpi=1201"},
                "invalid dpi '1201': it is a whole number from 10 to 1200"},
        Refused{{"-o", "x.png", "--dpi=96.5"},
                "invalid dpi '96.5': it is a whole number from 10 to 1200"},
        Refused{{"--solid", "Hi"},
                "--solid does not apply to the text format: it is for pdf, svg and png "
                "(--format=pdf, svg or png, or -o NAME.pdf)"},
        Refused{{"-o", "x.ban", "--no-solid", "Hi"},
                "--no-solid does not apply to the ban format: it is for pdf, svg and png "
                "(--format=pdf, svg or png, or -o NAME.pdf)"},
        Refused{{"--format=text", "-o", "x.pdf", "--solid", "Hi"},
                "--solid does not apply to the text format: it is for pdf, svg and png "
                "(--format=pdf, svg or png, or -o NAME.pdf)"},
        Refused{{"--from=A.BAN"},
                "--from does not apply to the text format: it is for pdf, svg and png "
                "(--format=pdf, svg or png, or -o NAME.pdf)"},
        Refused{{"-o", "x.pdf", "--from=A.BAN", "Hi"},
                "--from draws the banner file it names: give no TEXT with it"},
        Refused{{"--fi=x", "Hi"}, "option '--fi' is ambiguous; possibilities: '--fill' '--fit'"}));

// Which format takes which option: every option that only some formats take, against every
// format, chosen by --format and by the name -o gives alike. One it does not take is a usage
// error naming both.
TEST(ScriptOptions, AnOptionOnlySomeFormatsTakeIsRefusedForTheOthers) {
  // Six options against five formats, each format chosen in two ways, make 60 command lines: 32 to
  // be taken and 28 to be refused. A new option that depends on the format needs its row here,
  // with its name spelled as the message spells it.
  const struct {
    std::vector<std::string> option;
    std::string name;
    std::vector<std::string> takers;
  } options[] = {
      {{"--paper=a5"}, "--paper", {"pdf", "svg", "png"}},
      {{"--dpi=300"}, "--dpi", {"png"}},
      {{"--solid"}, "--solid", {"pdf", "svg", "png"}},
      {{"--no-solid"}, "--no-solid", {"pdf", "svg", "png"}},
      {{"--fit"}, "--fit", {"pdf", "svg", "png"}},
      {{"--from=A.BAN"}, "--from", {"pdf", "svg", "png"}},
  };
  const std::vector<std::string> formats{"text", "ban", "pdf", "svg", "png"};
  for (const auto& o : options) {
    for (const std::string& format : formats) {
      const bool takes = std::find(o.takers.begin(), o.takers.end(), format) != o.takers.end();
      // --from refuses any TEXT beside it, so adding "Hi" would fail for that reason and hide the
      // one being tested.
      const std::vector<std::string> text =
          o.name == "--from" ? std::vector<std::string>{} : std::vector<std::string>{"Hi"};
      // The format's name doubles as the suffix, so "out." + format has to be a name OutputFormat
      // reads back as that same format; "out.text" is text like any suffix it does not know as a
      // picture or banner.
      for (std::vector<std::string> args : {std::vector<std::string>{"--format=" + format},
                                            std::vector<std::string>{"-o", "out." + format}}) {
        args.insert(args.end(), o.option.begin(), o.option.end());
        args.insert(args.end(), text.begin(), text.end());
        const Result<ScriptOptions> parsed = Parse(args);
        const std::string shown = args[0] + " " + args[1] + " " + o.option[0];
        if (takes) {
          EXPECT_TRUE(parsed) << shown << ": " << parsed.Why();
          continue;
        }
        ASSERT_FALSE(parsed) << shown << " is taken";
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins this way. The rest, the list of formats that do take the option, is not compared
        // here because it differs between options.
        EXPECT_EQ(parsed.Why().rfind(o.name + " does not apply to the " + format +
                                         " format: it "
                                         "is for ",
                                     0),
                  0u)
            << shown << ": " << parsed.Why();
      }
    }
  }
}

// With -p and neither -o nor --format the printer's queue chooses the format: such options are
// set aside, each with its warning, and do not reach the picture. A format that is known still
// refuses them.
// With -p alone the queue chooses what is printed: the printed picture's own options (its sheet,
// its dots) shape the PDF where the queue takes one; --dpi, for a PNG only, is set aside and said.
TEST(ScriptOptions, WithPrintAloneThePrintedPicturesOptionsAreKept) {
  const Result<ScriptOptions> alone =
      Parse({"-p", "--paper=a5", "--dpi=300", "--solid", "--fit", "Hi"});
  ASSERT_TRUE(alone) << alone.Why();
  EXPECT_TRUE(alone->paper);
  EXPECT_EQ(alone->paper->name, "a5");
  EXPECT_EQ(alone->solid, true);
  EXPECT_TRUE(alone->fit);
  // Setting --dpi aside undoes it fully: it counts as not given and the value is back at the
  // default 96, not the 300 typed. What remains of it is the one warning in setAside.
  EXPECT_FALSE(alone->dpiGiven);
  EXPECT_EQ(alone->dpi, 96);
  ASSERT_EQ(alone->setAside.size(), 1u);
  EXPECT_EQ(alone->setAside[0].rfind("--dpi is set aside: ", 0), 0u) << alone->setAside[0];
  EXPECT_TRUE(Parse({"-p", "Hi"})->setAside.empty());

  // -o x.pdf settles the format even with -p, so --paper is held against pdf and taken without a
  // warning. In the last check --format=text settles it too, and there the same option is an
  // error.
  const Result<ScriptOptions> known = Parse({"-p", "-o", "x.pdf", "--paper=a5", "Hi"});
  ASSERT_TRUE(known) << known.Why();
  EXPECT_TRUE(known->paper);
  EXPECT_TRUE(known->setAside.empty());
  EXPECT_FALSE(Parse({"-p", "--format=text", "--paper=a5", "Hi"}));
}

// A banner file's fill and scale are its own: asking for others is refused, not ignored.
TEST(ScriptOptions, FillAndScaleAreRefusedWithFrom) {
  // "-s 1" is in the list on purpose: 1 is the default scale, yet it is refused, so what counts is
  // that the option was given and not whether its value differs.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-f", "#"}, {"--fill=#"}, {"-s", "1"}, {"--scale=3"}}) {
    std::vector<std::string> line{"-o", "x.pdf", "--from=A.BAN"};
    line.insert(line.end(), args.begin(), args.end());
    const Result<ScriptOptions> parsed = Parse(line);
    ASSERT_FALSE(parsed) << args[0];
    // The message uses the long name whichever way the option was typed. Two characters mean a
    // short option, mapped by hand; a long one is cut at its equals sign, so "--scale=3" gives
    // "--scale". Below, substr(2) drops the dashes for the words "the banner file's scale".
    const std::string option = args[0].size() == 2 ? (args[0] == "-f" ? "--fill" : "--scale")
                                                   : args[0].substr(0, args[0].find('='));
    EXPECT_EQ(parsed.Why(), option + " does not apply to --from: the banner file's " +
                                option.substr(2) + " is its own");
  }
}

// A name whose suffix is a format of other programs would hold text under that name: refused,
// with the formats there are. --format says what is written whatever the name.
TEST(ScriptOptions, ASuffixOfAFormatNotWrittenIsRefused) {
  for (const std::string suffix :
       {"jpg", "jpeg", "gif", "ps", "eps", "tif", "bmp", "webp", "html", "JPG", "Html"}) {
    const Result<ScriptOptions> parsed = Parse({"-o", "out." + suffix, "Hi"});
    ASSERT_FALSE(parsed) << suffix;
    std::string lower = suffix;
    // Through unsigned char, as std::tolower is undefined for negative values other than EOF. The
    // message keeps the name as typed but gives the format in lower case: "-o out.JPG: orivane
    // does not write jpg".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(parsed.Why(), "-o out." + suffix + ": orivane does not write " + lower +
                                ": it writes text, ban, pdf, svg and png (--format=FORMAT writes "
                                "one under any name)");
  }
  // Names that hold such a suffix and still pass: --format was given, the dot belongs to a folder,
  // or another suffix comes last.
  for (const std::vector<std::string>& taken :
       {std::vector<std::string>{"--format=pdf", "-o", "out.jpg", "Hi"},
        {"-o", "pictures.gif/out", "Hi"},
        {"-o", "out.txt", "Hi"},
        {"-o", "out.jpg.txt", "Hi"}}) {
    // "Hi" is last in each list, so the element before it is the output's name.
    EXPECT_TRUE(Parse(taken)) << taken[taken.size() - 2];
  }
}

}  // namespace
}  // namespace orivane
