/*
 * Feeds short texts straight to the SAMI, SubStation and plain-text parsers, without files or
 * decoding, and compares the items with expected begin, end and text. Most tests go through two
 * helpers that turn a failed parse or a wrong number of tracks into a test failure and an empty
 * result, so a table goes on to its next row. Tests that expect a parse to fail call the parser
 * directly. Styling is checked separately, as spans over the text left once the tags are gone.
 */
#include "SubtitleTestHelpers.h"

#include "subtitle/MSubtitleParser_SMI.h"
#include "subtitle/MSubtitleParser_SSA.h"
#include "subtitle/MSubtitleParser_TXT.h"
#include "subtitle/SubtitleColors.h"

#include <gtest/gtest.h>

namespace {

// For texts that must parse: an error is recorded as a failure with the parser's message, and the
// caller gets an empty list. An empty list from a successful parse passes, so callers check the
// number of tracks themselves.
SubtitleTracks parse(MSubtitleParser& parser, std::string_view text, SubtitleParseOptions options = {})
{
    Error error;
    const std::optional<SubtitleTracks> tracks = parser.parseString(text, options, error);
    EXPECT_TRUE(tracks.has_value()) << error.message;
    return tracks.value_or(SubtitleTracks{});
}

std::vector<ItemView> onlyTrack(MSubtitleParser& parser, std::string_view text, SubtitleParseOptions options = {})
{
    const SubtitleTracks tracks = parse(parser, text, options);
    // Returning here keeps front() from being called on an empty list; the comparison in the
    // caller then fails as well.
    if (tracks.size() != 1) {
        ADD_FAILURE() << tracks.size() << " tracks";
        return {};
    }
    return itemViews(*tracks.front());
}

struct TextCase {
    const char* name;
    const char* input;
    std::vector<ItemView> expected;
};

TEST(SamiParserTest, SegmentsBecomeItemsOfTheirClass)
{
    // An item ends where the next valid SYNC begins, and the last one lasts five seconds: c begins
    // at 2 and ends at 7. The overflowing SYNC loses its own text and does not end the item before
    // it, so "one" runs on to 3. Markup is removed only where it is known: the comment goes, but
    // the u tags stay in the text.
    const TextCase cases[] = {
        {"paragraph with a line break and a closing nbsp",
         "<SAMI><BODY><SYNC Start=1000><P Class=KRCC>one<br>two\n<SYNC Start=3000><P Class=KRCC>&nbsp;</BODY></SAMI>",
         {{1, 3, "one\ntwo"}}},
        // Closing P and SYNC tags are not text; <br/> breaks a line; a last BR goes.
        {"closing tags and xhtml breaks",
         "<SYNC Start=0><P>a<br/>b<br></P></SYNC><SYNC Start=2000><P>c</P></SYNC>",
         {{0, 2, "a\nb"}, {2, 7, "c"}}},
        {"entities", "<SYNC Start=0><P>&amp; &plusmn;&#177;&#xB1; &lt;i&gt; &bogus;</P>", {{0, 5, "& ±±± <i> &bogus;"}}},
        {"text before the first SYNC and before the P is not shown",
         "<BODY>lost<SYNC Start=500>also lost<P>shown", {{0.5f, 5.5f, "shown"}}},
        {"a SYNC that overflows starts nothing",
         "<SYNC Start=1000><P>one<SYNC Start=99999999999><P>dropped<SYNC Start=3000><P>three",
         {{1, 3, "one"}, {3, 8, "three"}}},
        {"a second paragraph of the same class is a second line",
         "<SYNC Start=0><P Class=A>first<P Class=A>second", {{0, 5, "first\nsecond"}}},
        {"comments and unknown tags", "<SYNC Start=0><P><!-- note -->a <u>b</u>", {{0, 5, "a <u>b</u>"}}},
    };
    for (const TextCase& c : cases) {
        MSubtitleParser_SMI parser("x.smi");
        EXPECT_EQ(onlyTrack(parser, c.input), c.expected) << c.name;
    }
}

TEST(SamiParserTest, LineEndsBecomeBreaksOrBlanks)
{
    // The first line end lies inside the text and follows the option, and the two blanks after it
    // go either way. The one before the next SYNC closes the segment and leaves neither a break
    // nor a blank.
    const char* text = "<SYNC Start=0><P>one\n  two\n<SYNC Start=1000><P>&nbsp;";
    SubtitleParseOptions options;
    options.replaceNewLineWithBR = true;
    MSubtitleParser_SMI withBreaks("x.smi");
    EXPECT_EQ(onlyTrack(withBreaks, text, options), (std::vector<ItemView>{{0, 1, "one\ntwo"}}));
    options.replaceNewLineWithBR = false;
    MSubtitleParser_SMI withBlanks("x.smi");
    EXPECT_EQ(onlyTrack(withBlanks, text, options), (std::vector<ItemView>{{0, 1, "one two"}}));

    // A BR breaks the line whichever way line ends go, also as the segment's only tag.
    const char* broken = "<SYNC Start=0><P>This is a comment.<br> This is a second comment.\n<SYNC Start=1000><P>&nbsp;";
    // The blank after the BR goes too, and the closing line end adds nothing under either setting.
    for (const bool replace : {true, false}) {
        options.replaceNewLineWithBR = replace;
        MSubtitleParser_SMI parser("x.smi");
        EXPECT_EQ(onlyTrack(parser, broken, options),
                  (std::vector<ItemView>{{0, 1, "This is a comment.\nThis is a second comment."}}))
            << "replaceNewLineWithBR " << replace;
    }
}

TEST(SamiParserTest, StyleBlockNamesTracksAndEachLanguageGetsOne)
{
    MSubtitleParser_SMI parser("x.smi");
    // Each SYNC carries one paragraph per class, and the items are sorted into tracks by that
    // class. The style block supplies names and languages, with the quotes around a name removed.
    // A class that no paragraph uses gets no track, and the plain P rule is no class.
    const SubtitleTracks tracks = parse(parser, R"(<SAMI><HEAD><STYLE TYPE="text/css"><!--
        P { color: white }
        .KRCC { Name: "Korean Captions"; lang: ko-KR; }
        .ENCC { Name: English; lang: en-US; }
        .UNUSED { Name: None; }
        --></STYLE></HEAD><BODY>
        <SYNC Start=1000><P Class=KRCC>안녕<P Class=ENCC>Hello
        <SYNC Start=2000><P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;
        </BODY></SAMI>)");
    // Indexing below relies on this count, and the expected order is that of the classes in the
    // text.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->name(), "Korean Captions");
    EXPECT_EQ(tracks[0]->language(), "ko-KR");
    EXPECT_EQ(tracks[0]->type(), "SMI");
    EXPECT_EQ(tracks[0]->trackName(), "External Subtitle");
    EXPECT_EQ(itemViews(*tracks[0]), (std::vector<ItemView>{{1, 2, "안녕"}}));
    EXPECT_EQ(tracks[1]->name(), "English");
    EXPECT_EQ(itemViews(*tracks[1]), (std::vector<ItemView>{{1, 2, "Hello"}}));

    MSubtitleParser_SMI noSync("x.smi");
    // Without a SYNC there is no time to show anything at, so the parse succeeds with no tracks.
    EXPECT_TRUE(parse(noSync, "<SAMI><BODY><P>text</BODY></SAMI>").empty());
}

TEST(SamiParserTest, FontItalicAndBoldBecomeSpans)
{
    MSubtitleParser_SMI parser("x.smi");
    const SubtitleTracks tracks = parse(parser, "<SYNC Start=0><P><font color=#FF0000>red</font> <i>it</i><b>bo</b><em>em</em>");
    ASSERT_EQ(tracks.size(), 1u);
    const SubtitleText& text = tracks[0]->items()[0]->string();
    EXPECT_EQ(text.text, "red itboem");
    // A span holds start, length, colour, italic and bold, counted in the text without tags. "red"
    // covers 0 to 2, the blank at 3 has no span, "it" starts at 4 and "bo" at 6. The em tag is
    // removed but gives no style, so nothing covers 8 and 9.
    const std::vector<SubtitleText::Span> expected = {
        {0, 3, SubtitleColor{255, 0, 0}, false, false},
        {4, 2, std::nullopt, true, false},
        {6, 2, std::nullopt, false, true},
    };
    EXPECT_EQ(text.spans, expected);
}

TEST(SubtitleColorTest, SamiAndSsaValues)
{
    struct Case {
        const char* value;
        SubtitleColor expected;
    };
    // An unknown name gives white, and six digits work without the hash sign.
    const Case sami[] = {
        {"#FF0000", {255, 0, 0}}, {"red", {255, 0, 0}},     {"lightgreen", {0, 128, 0}}, {"#FF00", {255, 0, 255}},
        {"nothing", {255, 255, 255}}, {"00ff00", {0, 255, 0}}, {"MediumPurple", {147, 112, 216}},
    };
    for (const Case& c : sami)
        EXPECT_EQ(colorFromSMIString(c.value), c.expected) << c.value;
    // SubStation values run blue, green, red from the high end, so &H0000FF& is red, and a leading
    // alpha byte such as 80 is ignored. Short values count as if filled with zeros on the left:
    // &HFF00 is green, and &H alone is black. The prefix must have a capital H; with a small one
    // the result is white.
    const Case ssa[] = {
        {"&H0000FF&", {255, 0, 0}}, {"&HFF&", {255, 0, 0}},  {"&HFF0000", {0, 0, 255}}, {"&H80FF0000", {0, 0, 255}},
        {"&h0000FF", {255, 255, 255}}, {"&HFF00", {0, 255, 0}}, {"&H", {0, 0, 0}},
    };
    for (const Case& c : ssa)
        EXPECT_EQ(colorFromSSAString(c.value), c.expected) << c.value;
}

// The text ends with the Format line of the events, so a test can append Dialogue lines directly.
// That line names ten fields with Text last, and the rows below must fill them in this order.
constexpr const char* kSsaHead = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                                 "Format: Name, Fontname, PrimaryColour, Bold, Italic\n"
                                 "Style: Default,Arial,&H00FFFF,0,0\nStyle: Loud,Arial,&H0000FF,-1,0\n\n"
                                 "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

TEST(SsaParserTest, EventsWithTimesStylesAndLineEnds)
{
    const std::string head = kSsaHead;
    // Text is the last field, so commas in it are kept. Digits after the point are a decimal
    // fraction: .5 is half a second and .766 is 766 milliseconds. A bad time costs only its own
    // event, and the line after it is still read. A new section header ends the events, so the
    // Dialogue line under Fonts is ignored.
    const TextCase cases[] = {
        {"fractions are decimal",
         "Dialogue: 0,0:00:01.5,0:00:03.766,Default,,0,0,0,,a, with comma\r\n", {{1.5f, 3.766f, "a, with comma"}}},
        {"a colon before the fraction", "Dialogue: 0,0:00:04:56,0:00:08:90,Default,,0,0,0,,b\n", {{4.56f, 8.9f, "b"}}},
        {"overflowing or unreadable times reject the event",
         "Dialogue: 0,0:00:03.00,0:00:99999999999.00,Default,,0,0,0,,x\nDialogue: 0,Invalid,0:00:05.00,Default,,0,0,0,,y\n"
         "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,z\n",
         {{5, 6, "z"}}},
        {"comments and other sections are not text",
         "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,hidden\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,shown\n"
         "[Fonts]\nfontname: a.ttf\nDialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,in fonts\n",
         {{1, 2, "shown"}}},
        {"line breaks and hard spaces", "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\\Nb\\nc\\hd\n", {{1, 2, "a\nb\nc d"}}},
        {"override blocks go, a lone brace stays",
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8\\i1}a{\\i0} b {c\n", {{1, 2, "a b {c"}}},
    };
    for (const TextCase& c : cases) {
        MSubtitleParser_SSA parser("x.ass");
        EXPECT_EQ(onlyTrack(parser, head + c.input), c.expected) << c.name;
    }
}

TEST(SsaParserTest, StylesAndOverridesGiveColourBoldAndItalic)
{
    MSubtitleParser_SSA parser("x.ass");
    const SubtitleTracks tracks = parse(parser, std::string(kSsaHead)
        + "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,{\\i1}it{\\i0} up{\\bord2} still{\\c&HFF0000&}blue{\\r}back\n"
          "Dialogue: 0,0:00:04.00,0:00:05.00,Loud,,0,0,0,,loud\n");
    ASSERT_EQ(tracks.size(), 1u);
    const auto items = tracks[0]->items();
    ASSERT_EQ(items.size(), 2u);
    // The Default style's &H00FFFF has no blue and full green and red.
    const SubtitleColor yellow{255, 255, 0};
    // Each override starts a new span where it changes the style. The italic "it" takes 0 and 1,
    // then " up still" takes nine characters from 2: the bord tag must neither split them nor be
    // read as the bold tag b. "blue" starts at 11, and the r tag returns to the style's yellow at
    // 15.
    const std::vector<SubtitleText::Span> expected = {
        {0, 2, yellow, true, false},
        {2, 9, yellow, false, false},
        {11, 4, SubtitleColor{0, 0, 255}, false, false},
        {15, 4, yellow, false, false},
    };
    EXPECT_EQ(items[0]->string().text, "it up stillblueback");
    EXPECT_EQ(items[0]->string().spans, expected);
    // A bold flag of -1 is bold, as files write it.
    EXPECT_EQ(items[1]->string().spans, (std::vector<SubtitleText::Span>{{0, 4, SubtitleColor{255, 0, 0}, false, true}}));
}

TEST(SsaParserTest, TextWithoutSectionsGivesNoTrack)
{
    // Neither text has an Events section. That counts as nothing to show rather than as an error,
    // which parse would report.
    for (const char* text : {"RIFF....AVI LIST junk", "[V4+ Styles]\nStyle: Default\n"}) {
        MSubtitleParser_SSA parser("x.avi");
        EXPECT_TRUE(parse(parser, text).empty()) << text;
    }
    // Styles are optional, and the fields follow this text's own shorter Format line.
    MSubtitleParser_SSA eventsOnly("x.ass");
    EXPECT_EQ(onlyTrack(eventsOnly, "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,a\n"),
              (std::vector<ItemView>{{1, 2, "a"}}));
}

struct TxtCase {
    const char* name;
    const char* input;
    // Passed on as the movie's frame rate; 0 stands for none given.
    float fps;
    const char* trackName;
    std::vector<ItemView> expected;
};

// MicroDVD counts frames: at 25 a second, {25}{50} is 1 to 2 seconds. A first line {1}{1}10 sets
// the rate itself, so {10}{20} is 1 to 2 there. MPL2 counts tenths, so [10][25] is 1 to 2.5. A
// missing or zero end becomes the begin of the next valid item, or five seconds after the begin
// for the last one. Overflowing lines are dropped.
TEST(TextParserTest, EachFormatByItsFirstCharacter)
{
    // TMPlayer gives only begins: "five" lasts until 10 and "ten" for five seconds. Numbered lines
    // with the same time join into one item, and an empty line at 13 ends it before the next
    // begins at 14. In SubRip a line of digits alone ends the entry, so "2012" and the text after
    // it are lost. A bar breaks the line in the other formats shown but stays text in SubRip.
    const TxtCase cases[] = {
        {"MicroDVD", "{25}{50}one|two\n{75}{0}open\n{100}{}last", 25, "MicroDVD",
         {{1, 2, "one\ntwo"}, {3, 4, "open"}, {4, 9, "last"}}},
        {"MicroDVD frame rate line and overflow", "{1}{1}10\n{10}{20}a\n{3000000000}{3000000025}x\n{30}{40}b", 0, "MicroDVD",
         {{1, 2, "a"}, {3, 4, "b"}}},
        {"MicroDVD style codes", "{0}{10}{y:i}tilted", 10, "MicroDVD", {{0, 1, "tilted"}}},
        {"MPL2", "[10][25]one|two\n[30][]open\n[99999999999][100]x\n[40][50]last", 0, "MPL2",
         {{1, 2.5f, "one\ntwo"}, {3, 4, "open"}, {4, 5, "last"}}},
        {"TMPlayer", "0:00:05:five\n0:00:10=ten", 0, "TMPlayer", {{5, 10, "five"}, {10, 15, "ten"}}},
        {"TMPlayer line markers", "00:00:10,1=first\nbogus\n00:00:10,2=second\n00:00:13,1=\n00:00:14,1=next", 0, "TMPlayer",
         {{10, 13, "first\nsecond"}, {14, 19, "next"}}},
        {"SubRip", "1\n00:00:01,000 --> 00:00:02,500\nHello\nworld\n\n2\n00:00:03,000 --> 00:00:04,000 X1:10\na|b", 0, "SubRip",
         {{1, 2.5f, "Hello\nworld"}, {3, 4, "a|b"}}},
        {"SubRip digits end an entry", "1\n00:00:01,000 --> 00:00:02,000\nbefore\n2012\nignored\n2\n00:00:03,000 --> 00:00:04,000\nnext",
         0, "SubRip", {{1, 2, "before"}, {3, 4, "next"}}},
        {"SubRip without index, CR only", "00:00:01,000 --> 00:00:02,000\rone\r\r00:00:03,000 --> 00:00:04,000\rtwo", 0, "SubRip",
         {{1, 2, "one"}, {3, 4, "two"}}},
        {"leading lines before the format", "My subtitles\n{10}{20}a", 10, "MicroDVD", {{1, 2, "a"}}},
    };
    for (const TxtCase& c : cases) {
        MSubtitleParser_TXT parser("x.txt");
        SubtitleParseOptions options;
        options.movieFps = c.fps;
        const SubtitleTracks tracks = parse(parser, c.input, options);
        // Stops the whole test, not just this row, since the next lines use the first track.
        ASSERT_EQ(tracks.size(), 1u) << c.name;
        EXPECT_EQ(tracks[0]->name(), c.trackName) << c.name;
        EXPECT_EQ(itemViews(*tracks[0]), c.expected) << c.name;
    }
}

TEST(TextParserTest, UnknownTextsAndMissingFrameRates)
{
    Error error;
    MSubtitleParser_TXT unknown("x.txt");
    // Prose in no known format is a failure, and a byte-order mark before it changes nothing.
    EXPECT_FALSE(unknown.parseString("Hello there", {}, error));
    EXPECT_FALSE(unknown.parseString("\xEF\xBB\xBFHello", {}, error));
    MSubtitleParser_TXT empty("x.srt");
    // Blank text is no failure: the comparison holds only for a present, empty list.
    EXPECT_EQ(empty.parseString(" \n", {}, error), SubtitleTracks{});
    // A frame rate of 0 is an error, not subtitles at infinite times.
    MSubtitleParser_TXT noRate("x.txt");
    // Neither the options nor a first line gives a rate here, so frames cannot be turned into
    // seconds.
    EXPECT_FALSE(noRate.parseString("{25}{50}a", {}, error));
    EXPECT_EQ(error.code, 2);

    MSubtitleParser_TXT srt("x.SRT");
    // The mark is a literal of its own because the digit 1 after it would otherwise be read as
    // part of the hex escape. It must not hide the index line from the parser.
    const SubtitleTracks tracks = parse(srt, "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\n<font color=\"red\">r</font><i>i</i>");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->type(), "SRT");
    // The tags leave the text "ri": a red span on the first character and an italic one, without a
    // colour, on the second.
    EXPECT_EQ(tracks[0]->items()[0]->string().spans,
              (std::vector<SubtitleText::Span>{{0, 1, SubtitleColor{255, 0, 0}, false, false}, {1, 1, std::nullopt, true, false}}));
}

} // namespace
