// SVG reader: path data, errors, transforms, colours and document structure, as tables.
#include "vork/svg/svg_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using agg::svg::parser;
using agg::svg::path_renderer;

struct V
{
    unsigned cmd;
    double x;
    double y;
};

/// The vertices of path `n` up to the next stop (end-of-polygon marks kept with x = y = 0).
std::vector<V> vertices(const path_renderer& r, std::size_t n = 0)
{
    std::vector<V> out;
    const auto& s = r.storage();
    // `index` is where path `n` starts in the storage that all paths of the renderer share. The
    // scan begins there and needs no length, because a stop command or the end of the storage
    // bounds it.
    for (unsigned i = r.attributes().at(n).index; i < s.total_vertices(); ++i) {
        double x, y;
        unsigned cmd = s.vertex(i, &x, &y);
        // The stop itself is not copied, so a path without vertices gives an empty vector, which
        // the empty shapes below rely on.
        if (agg::is_stop(cmd))
            break;
        // End-of-polygon marks pass through here too. Their stored coordinates are replaced by
        // zeros so that the tables can write { Z, 0, 0 } whatever the storage holds for them.
        if (!agg::is_vertex(cmd))
            x = y = 0;
        out.push_back({ cmd, x, y });
    }
    return out;
}

/// Reads one document; returns the error text, empty when none.
std::string readDoc(path_renderer& r, const std::string& doc, double* frame = nullptr)
{
    // The parser fills `r` as it reads. After an error or an early end, `r` therefore keeps the
    // paths finished up to then, and callers may still count them.
    parser p(r);
    try {
        p.parse(doc);
    } catch (const agg::svg::exception& e) {
        // Only the reader's own exception becomes text. Another exception type would leave this
        // function and fail the running test through GoogleTest.
        return e.what();
    }
    // Reached only after a parse that did not throw, so on an error the caller's four numbers stay
    // untouched.
    if (frame)
        for (int i = 0; i < 4; ++i)
            frame[i] = p.frame()[i];
    return {};
}

std::string pathDoc(const std::string& d)
{
    // The data is pasted in unescaped and must not contain a double quote, which would end the
    // attribute early.
    return "<svg><path d=\"" + d + "\"/></svg>";
}

constexpr unsigned M = agg::path_cmd_move_to;
constexpr unsigned L = agg::path_cmd_line_to;
constexpr unsigned C3 = agg::path_cmd_curve3;
constexpr unsigned C4 = agg::path_cmd_curve4;
// A closed polygon's mark is the end command with the close flag or-ed in. The tests compare the
// whole word, so an end mark that lacks the flag does not match. The casts are there because the
// two constants come from different enumerations.
constexpr unsigned Z = unsigned(agg::path_cmd_end_poly) | unsigned(agg::path_flags_close);

// One row: `data` becomes the `d` attribute, and `expected` is the complete vertex list, so a
// surplus vertex fails as surely as a missing one.
struct PathCase
{
    const char* name;
    const char* data;
    std::vector<V> expected;
};

// Curves are expected as control and end points, not as flattened segments, so plain numbers can
// be written down for them. In the last row the final vertex lies 1e-12 beside the start.
// EXPECT_DOUBLE_EQ would tell the two apart, so the row passes only if the close really replaces
// that vertex with the start point.
TEST(SvgPathData, VerticesByHand)
{
    // A smooth command mirrors the last control point about the current point. After Q2,4 4,0 the
    // control of T is (2*4-2, 2*0-4) = (6,-4). In the relative cubic the second control is (4,6)
    // and the end (6,8), so `s` starts with (8,10), and its own offsets count from (6,8). In
    // run-together numbers a minus starts a new number, even after an `e`: M1e-5 is the point
    // (1,-5). A second dot does not: 1.5.5 is one argument worth 1.5, and the 3 after it becomes
    // y.
    const PathCase cases[] = {
        { "absolute triangle, extra pairs are lines", "M 6,12 10,8 6,4 Z", { { M, 6, 12 }, { L, 10, 8 }, { L, 6, 4 }, { Z, 0, 0 } } },
        { "relative triangle", "m 5,7 3,3 3,-3 z", { { M, 5, 7 }, { L, 8, 10 }, { L, 11, 7 }, { Z, 0, 0 } } },
        { "move and two lines", "M0,0 1,1 2,0", { { M, 0, 0 }, { L, 1, 1 }, { L, 2, 0 } } },
        { "numbers run together", "M10-5L1.5.5 3", { { M, 10, -5 }, { L, 1.5, 3 } } },
        { "exponent splits", "M1e-5", { { M, 1, -5 } } },
        { "horizontal and vertical", "M1,2 H5 v3 h-1", { { M, 1, 2 }, { L, 5, 2 }, { L, 5, 5 }, { L, 4, 5 } } },
        { "quadratic and smooth", "M0,0 Q2,4 4,0 T8,0", { { M, 0, 0 }, { C3, 2, 4 }, { C3, 4, 0 }, { C3, 6, -4 }, { C3, 8, 0 } } },
        { "cubic and smooth", "M0,0 C0,2 2,2 2,0 S4,-2 4,0",
          { { M, 0, 0 }, { C4, 0, 2 }, { C4, 2, 2 }, { C4, 2, 0 }, { C4, 2, -2 }, { C4, 4, -2 }, { C4, 4, 0 } } },
        { "cubic with distinct coordinates", "M1,2 C3,4 5,6 7,8", { { M, 1, 2 }, { C4, 3, 4 }, { C4, 5, 6 }, { C4, 7, 8 } } },
        { "relative cubic and smooth", "m1,2 c1,2 3,4 5,6 s1,3 4,5",
          { { M, 1, 2 }, { C4, 2, 4 }, { C4, 4, 6 }, { C4, 6, 8 }, { C4, 8, 10 }, { C4, 7, 11 }, { C4, 10, 13 } } },
        { "relative quadratic and smooth", "m1,1 q1,2 3,4 t2,1",
          { { M, 1, 1 }, { C3, 2, 3 }, { C3, 4, 5 }, { C3, 6, 7 }, { C3, 6, 6 } } },
        { "flat arc radius is a line", "M0,0 A0,5 0 0 1 4,4", { { M, 0, 0 }, { L, 4, 4 } } },
        { "arc to the current point adds nothing", "M3,3 A2,2 0 0 1 3,3", { { M, 3, 3 } } },
        { "closing vertex snaps onto the start", "M1,1 L4,1 L4,4 L1.000000000001,1 Z",
          { { M, 1, 1 }, { L, 4, 1 }, { L, 4, 4 }, { L, 1, 1 }, { Z, 0, 0 } } },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        ASSERT_EQ(readDoc(r, pathDoc(c.data)), "");
        // `vertices(r)` reads path 0, so the path has to exist before it is called.
        ASSERT_EQ(r.attributes().size(), 1u);
        auto got = vertices(r);
        // This has to be an ASSERT: the loop below indexes both lists with one counter and would
        // run past the end of the shorter one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].cmd, c.expected[i].cmd) << "vertex " << i;
            EXPECT_DOUBLE_EQ(got[i].x, c.expected[i].x) << "vertex " << i;
            EXPECT_DOUBLE_EQ(got[i].y, c.expected[i].y) << "vertex " << i;
        }
    }
}

// `document` is a std::string because some rows are built by `pathDoc`; `message` is compared in
// full, not as a part of the text.
struct ErrorCase
{
    const char* name;
    std::string document;
    const char* message;
};

TEST(SvgReader, ErrorTexts)
{
    // Unknown letters fail at two levels: X is refused by the tokenizer as a character, while F
    // passes the tokenizer and is refused by the path parser as a command. In "M 0 L 5 5" the
    // parser wants the y of M and meets L, so the message names M, the command left incomplete. In
    // "M 0,0 5" the 5 is already the x of an implied line, and the data ends before its y. For the
    // byte-order marks, the byte reported is the first one of the document, even when the two
    // after it are right.
    const ErrorCase cases[] = {
        { "missing y after a move", pathDoc("M 0,0 5"), "parse_path: Unexpected end of path" },
        { "line first", pathDoc("L 1,1"), "path element data attributes must begin with a 'move to'" },
        { "invalid character", pathDoc("M 0,0 X 1,1"), "path_tokenizer::next : Invalid Character X" },
        { "command changes inside arguments", pathDoc("M 0 L 5 5"), "parse_path: Command M: bad or missing parameters" },
        { "invalid command", pathDoc("M 0,0 F 1"), "parse_path: Invalid Command F" },
        { "nested path", "<svg><path d=\"M0,0\"><path d=\"M1,1\"/></path></svg>", "start_element: Nested path" },
        { "colour in capitals", "<svg><path fill=\"Red\" d=\"M0,0\"/></svg>", "parse_color: Invalid color name 'Red'" },
        { "colour name too long", "<svg><path fill=\"lightgoldenrodyellowish\" d=\"M0,0\"/></svg>",
          "parse_color: Invalid color name 'lightgoldenrodyellowish'" },
        { "transform without parentheses", "<svg><g transform=\"scale 2\"/></svg>", "parse_transform_args: Invalid syntax" },
        { "scale with three", "<svg><g transform=\"scale(1,2,3)\"/></svg>", "parse_transform_args: Too many arguments" },
        { "rotate with two", "<svg><g transform=\"rotate(1,2)\"/></svg>", "parse_rotate: Invalid number of arguments" },
        { "matrix with five", "<svg><g transform=\"matrix(1,0,0,1,0)\"/></svg>", "parse_matrix: Invalid number of arguments" },
        { "negative width", "<svg><rect width=\"-1\" height=\"2\"/></svg>", "parse_rect: Invalid width: -1.000000" },
        { "negative height", "<svg><rect width=\"1\" height=\"-2.5\"/></svg>", "parse_rect: Invalid height: -2.500000" },
        { "odd points", "<svg><polyline points=\"1,2 3\"/></svg>", "parse_poly: Odd number of coordinates" },
        { "one coordinate", "<svg><polygon points=\"1\"/></svg>", "parse_poly: Too few coordinates" },
        { "unbalanced group end", "<svg></g></svg>", "pop_attr : Attribute stack is empty" },
        { "text before the first tag", "x<svg/>", "xml_scanner: Unexpected byte 0x78 before the first tag" },
        { "UTF-16 byte-order mark", "\xFF\xFE<svg/>", "xml_scanner: Unexpected byte 0xFF before the first tag" },
        { "UTF-8 byte-order mark with a wrong first byte", "\xEE\xBB\xBF<svg/>",
          "xml_scanner: Unexpected byte 0xEE before the first tag" },
        { "text before the last two bytes of a byte-order mark", "x\xBB\xBF<svg/>",
          "xml_scanner: Unexpected byte 0x78 before the first tag" },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        // A document that is read without error returns an empty string, which matches no row, so
        // a lost check shows up here. EXPECT lets the remaining rows run.
        EXPECT_EQ(readDoc(r, c.document), c.message);
    }
}

TEST(SvgReader, RendererStackErrors)
{
    path_renderer r;
    try {
        r.end_path();
        // Reached only when `end_path` returns normally. FAIL() records the failure and returns
        // from the test, so the handler below does not see it.
        FAIL();
    } catch (const agg::svg::exception& e) {
        EXPECT_STREQ(e.what(), "end_path : The path was not begun");
    }
    // Checked while compiling: code that catches std::exception must also receive the reader's
    // errors.
    static_assert(std::is_base_of_v<std::exception, agg::svg::exception>);
}

TEST(SvgReader, LongMessageIsCut)
{
    // The long text is an argument of "%s", not the format itself. Of its 5000 characters 4095
    // remain, which with the terminating zero makes 4096 bytes.
    agg::svg::exception e("%s", std::string(5000, 'a').c_str());
    EXPECT_EQ(std::string(e.what()).size(), 4095u);
}

// The point (x, y) is expected to land on (ex, ey).
struct TransformCase
{
    const char* name;
    const char* transform;
    double x, y, ex, ey;
};

TEST(SvgReader, TransformsMapPoints)
{
    // For rotate(90, 8, 8) the point (8,0) lies at (0,-8) from the centre. The quarter turn takes
    // it to (8,0), and adding the centre gives (16,8). In the list the scale acts first: (1,1)
    // becomes (2,2), then the shift makes it (12,2). A single argument means y = 0 for translate
    // but the same factor on both axes for scale. Unlike in path data, a minus inside a transform
    // argument does not start a new number, so translate(1-2) shifts x by 1 and y by nothing.
    const TransformCase cases[] = {
        { "rotate about a centre", "rotate(90, 8, 8)", 8, 0, 16, 8 },
        { "list applies right to left", "translate(10) scale(2)", 1, 1, 12, 2 },
        { "translate with two", "translate(1 2)", 0, 0, 1, 2 },
        { "scale with one", "scale(3)", 1, 2, 3, 6 },
        { "matrix", "matrix(1 0 0 1 5 6)", 1, 1, 6, 7 },
        { "skewX 45", "skewX(45)", 0, 1, 1, 1 },
        { "skewY 45", "skewY(45)", 1, 0, 1, 1 },
        { "1-2 is one argument", "translate(1-2)", 0, 0, 1, 0 },
        { "empty translate is the identity", "translate()", 3, 4, 3, 4 },
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        // The one-point path is only there to carry the transform; its own vertex is not looked
        // at.
        ASSERT_EQ(readDoc(r, std::string("<svg><path transform=\"") + c.transform + "\" d=\"M0,0\"/></svg>"), "");
        // The matrix writes its result back through the pointers, so it works on copies and not on
        // the constant row.
        double x = c.x, y = c.y;
        r.attributes().at(0).transform.transform(&x, &y);
        // The tolerance is for the rotate and skew rows, whose sines, cosines and tangents are not
        // exact in floating point.
        EXPECT_NEAR(x, c.ex, 1e-9);
        EXPECT_NEAR(y, c.ey, 1e-9);
    }
}

// The child's scale acts first and the group's shift second: 1 becomes 2, then 12. Multiplied the
// other way round, x would be (1+10)*2 = 22.
TEST(SvgReader, GroupTransformAppliesAfterChild)
{
    path_renderer r;
    ASSERT_EQ(readDoc(r, "<svg><g transform=\"translate(10)\"><path transform=\"scale(2)\" d=\"M0,0\"/></g></svg>"), "");
    double x = 1, y = 1;
    r.attributes().at(0).transform.transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 12);
    EXPECT_DOUBLE_EQ(y, 2);
}

// `fillOn` is separate from the colour because fill="none" clears only the flag and leaves opaque
// black as the colour.
struct ColourCase
{
    const char* name;
    const char* attributes;
    agg::rgba8 fill;
    bool fillOn;
};

TEST(SvgReader, FillColours)
{
    // Opacity is clamped to 0..1 and scaled to 255 with rounding: 0.5 gives 127.5 and so 128, 0.2
    // gives 51, 2 gives 255 and -1 gives 0. Attributes apply in the order written, and a colour
    // sets alpha back to 255, which is why an opacity before it has no effect. "#fff" is read as
    // the number 0x000fff, hence red 0, green 15, blue 255. In a style list, blanks around names
    // and values and a trailing semicolon do no harm.
    const ColourCase cases[] = {
        { "keyword", "fill=\"red\"", { 255, 0, 0, 255 }, true },
        { "hex with half opacity after", "fill=\"#336699\" fill-opacity=\"0.5\"", { 0x33, 0x66, 0x99, 128 }, true },
        { "opacity before the colour is lost", "fill-opacity=\"0.5\" fill=\"#336699\"", { 0x33, 0x66, 0x99, 255 }, true },
        { "opacity above one", "fill=\"#336699\" fill-opacity=\"2\"", { 0x33, 0x66, 0x99, 255 }, true },
        { "opacity below zero", "fill=\"#336699\" fill-opacity=\"-1\"", { 0x33, 0x66, 0x99, 0 }, true },
        { "three hex digits read as one number", "fill=\"#fff\"", { 0, 15, 255, 255 }, true },
        { "limegreen", "fill=\"limegreen\"", { 50, 205, 50, 255 }, true },
        { "none", "fill=\"none\"", { 0, 0, 0, 255 }, false },
        { "style list", "style=\" fill : blue ; fill-opacity:0.2;\"", { 0, 0, 255, 51 }, true },
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        ASSERT_EQ(readDoc(r, std::string("<svg><path ") + c.attributes + " d=\"M0,0\"/></svg>"), "");
        const auto& a = r.attributes().at(0);
        EXPECT_EQ(a.fill_flag, c.fillOn);
        EXPECT_EQ(a.fill_color.r, c.fill.r);
        EXPECT_EQ(a.fill_color.g, c.fill.g);
        EXPECT_EQ(a.fill_color.b, c.fill.b);
        EXPECT_EQ(a.fill_color.a, c.fill.a);
    }
}

TEST(SvgReader, StrokeAttributes)
{
    path_renderer r;
    ASSERT_EQ(readDoc(r, "<svg><path stroke=\"blue\" stroke-width=\"16px\" stroke-linecap=\"round\" "
                         "stroke-linejoin=\"bevel\" stroke-miterlimit=\"7\" stroke-opacity=\"0\" "
                         "fill-rule=\"evenodd\" d=\"M0,0\"/></svg>"),
              "");
    const auto& a = r.attributes().at(0);
    EXPECT_TRUE(a.stroke_flag);
    EXPECT_EQ(a.stroke_color.b, 255);
    // Opacity 0 makes the stroke fully transparent but does not switch it off: `stroke_flag` above
    // is still expected to be true.
    EXPECT_EQ(a.stroke_color.a, 0);
    EXPECT_DOUBLE_EQ(a.stroke_width, 16);
    // These numbers pin the stored values, 2 for a round cap and 3 for a bevel join. Renumbering
    // the enumerations behind them fails here.
    EXPECT_EQ(a.line_cap, 2);
    EXPECT_EQ(a.line_join, 3);
    EXPECT_DOUBLE_EQ(a.miter_limit, 7);
    EXPECT_TRUE(a.even_odd_flag);
}

TEST(SvgReader, DefaultsOfAPath)
{
    // No attribute but `d` is given, so each value checked below is the reader's starting state:
    // opaque fill, no stroke, and a width and miter limit that take effect once a stroke is set.
    path_renderer r;
    ASSERT_EQ(readDoc(r, pathDoc("M0,0")), "");
    const auto& a = r.attributes().at(0);
    EXPECT_TRUE(a.fill_flag);
    EXPECT_FALSE(a.stroke_flag);
    EXPECT_FALSE(a.even_odd_flag);
    EXPECT_EQ(a.fill_color.a, 255);
    EXPECT_DOUBLE_EQ(a.miter_limit, 4.0);
    EXPECT_DOUBLE_EQ(a.stroke_width, 1.0);
    EXPECT_TRUE(a.transform.is_identity());
}

// The end tag of the group takes back one level of attributes. Had the comment caused a second
// push, red would still be in force for the path after the group, and the depth would not return
// to 0. Both are checked.
TEST(SvgReader, CommentInsideGroupPushesOnce)
{
    path_renderer r;
    ASSERT_EQ(readDoc(r, "<svg><g fill=\"red\"><!-- note --><path d=\"M0,0\"/></g><path d=\"M1,1\"/></svg>"), "");
    ASSERT_EQ(r.attributes().size(), 2u);
    EXPECT_EQ(r.attributes()[0].fill_color.r, 255);
    EXPECT_EQ(r.attributes()[1].fill_color.r, 0);
    EXPECT_EQ(r.stack_depth(), 0u);
}

// The element is closed by its own end tag with text before it, and must still give one path, just
// as the self-closing form does.
TEST(SvgReader, PathWithTextIsAddedOnce)
{
    path_renderer r;
    ASSERT_EQ(readDoc(r, "<svg><path d=\"M0,0 1,1\">text</path></svg>"), "");
    EXPECT_EQ(r.attributes().size(), 1u);
}

TEST(SvgReader, ShapesAsTable)
{
    struct Case
    {
        const char* name;
        const char* element;
        std::vector<V> expected;
    };
    // The rect's far corner is x + width = 1 + 3 = 4 and y + height = 2 + 4 = 6. A polygon differs
    // from a polyline only by the closing mark. Empty points are accepted as a path without
    // vertices, whereas a single coordinate is an error in `ErrorTexts`.
    const Case cases[] = {
        { "rect", "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>", { { M, 1, 2 }, { L, 4, 2 }, { L, 4, 6 }, { L, 1, 6 }, { Z, 0, 0 } } },
        { "zero width rect is an empty path", "<rect width=\"0\" height=\"5\"/>", {} },
        { "rect without attributes", "<rect/>", {} },
        { "line", "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", { { M, 1, 2 }, { L, 3, 4 } } },
        { "polyline", "<polyline points=\"1,2 3,4 5,6\"/>", { { M, 1, 2 }, { L, 3, 4 }, { L, 5, 6 } } },
        { "polygon", "<polygon points=\"1,2 3,4\"/>", { { M, 1, 2 }, { L, 3, 4 }, { Z, 0, 0 } } },
        { "empty points", "<polyline points=\"\"/>", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        ASSERT_EQ(readDoc(r, std::string("<svg>") + c.element + "</svg>"), "");
        // Shapes without vertices still add an entry, so the count is 1 in every row.
        ASSERT_EQ(r.attributes().size(), 1u);
        auto got = vertices(r);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].cmd, c.expected[i].cmd);
            EXPECT_DOUBLE_EQ(got[i].x, c.expected[i].x);
            EXPECT_DOUBLE_EQ(got[i].y, c.expected[i].y);
        }
    }
}

TEST(SvgReader, CircleSpansItsBox)
{
    path_renderer r;
    ASSERT_EQ(readDoc(r, "<svg><circle cx=\"8\" cy=\"8\" r=\"4\"/></svg>"), "");
    double x1, y1, x2, y2;
    r.bounding_rect(x1, y1, x2, y2);
    // The outline is built from curves, so its extremes are compared with a little slack around
    // centre minus and plus radius, 8-4 and 8+4.
    EXPECT_NEAR(x1, 4, 0.01);
    EXPECT_NEAR(x2, 12, 0.01);
    EXPECT_NEAR(y1, 4, 0.01);
    EXPECT_NEAR(y2, 12, 0.01);
}

// An ellipse takes both radii, in any order, the later of r and rx/ry winning; a circle is round
// whatever ry it is given.
TEST(SvgReader, RoundShapesSpanTheirRadii)
{
    struct Case
    {
        const char* name;
        const char* element;
        double x1, y1, x2, y2;
    };
    // The box is the centre minus and plus each radius: 10 and 6 give 4..16, 20 and 3 give 17..23.
    // `r` sets both radii, so `ry` after it changes only the height, while `r` after `ry`
    // overwrites it.
    const Case cases[] = {
        { "circle", "<circle cx=\"8\" cy=\"8\" r=\"4\"/>", 4, 4, 12, 12 },
        { "ellipse", "<ellipse cx=\"10\" cy=\"20\" rx=\"6\" ry=\"3\"/>", 4, 17, 16, 23 },
        { "ellipse, ry first", "<ellipse ry=\"5\" rx=\"2\" cx=\"10\" cy=\"20\"/>", 8, 15, 12, 25 },
        { "ellipse by r", "<ellipse cx=\"0\" cy=\"0\" r=\"5\"/>", -5, -5, 5, 5 },
        { "ellipse, ry after r", "<ellipse cx=\"0\" cy=\"0\" r=\"5\" ry=\"2\"/>", -5, -2, 5, 2 },
        { "ellipse, r after ry", "<ellipse cx=\"0\" cy=\"0\" ry=\"2\" r=\"5\"/>", -5, -5, 5, 5 },
        { "circle ignores ry", "<circle cx=\"0\" cy=\"0\" r=\"4\" ry=\"9\"/>", -4, -4, 4, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        ASSERT_EQ(readDoc(r, std::string("<svg>") + c.element + "</svg>"), "");
        double x1, y1, x2, y2;
        r.bounding_rect(x1, y1, x2, y2);
        EXPECT_NEAR(x1, c.x1, 0.01);
        EXPECT_NEAR(y1, c.y1, 0.01);
        EXPECT_NEAR(x2, c.x2, 0.01);
        EXPECT_NEAR(y2, c.y2, 0.01);
    }
}

TEST(SvgReader, ViewBox)
{
    struct Case
    {
        const char* name;
        const char* doc;
        double frame[4];
    };
    // Reading stops at the first thing that is not a number: of "1 2 x 4" the 4 is not reached,
    // and the last two values stay 0. An svg element without content is no error.
    const Case cases[] = {
        { "on svg", "<svg viewBox=\"0 0 16 16\"/>", { 0, 0, 16, 16 } },
        { "on g ignored", "<svg><g viewBox=\"0 0 16 16\"/></svg>", { 0, 0, 0, 0 } },
        { "stops at a non-number", "<svg viewBox=\"1 2 x 4\"/>", { 1, 2, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        // The -1 values cannot come from the documents, so zeros in the result prove that the
        // parser's frame was copied out.
        double f[4] = { -1, -1, -1, -1 };
        ASSERT_EQ(readDoc(r, c.doc, f), "");
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(f[i], c.frame[i]);
    }
}

TEST(SvgReader, ByteOrderMarkIsSkipped)
{
    path_renderer r;
    double f[4] = {};
    // The hex escape \xBF ends at the `<` only because that is no hex digit. A letter from a to f
    // directly after such an escape would be absorbed into it.
    ASSERT_EQ(readDoc(r, "\xEF\xBB\xBF<svg viewBox=\"0 0 8 8\"><path d=\"M0,0 1,1\"/></svg>", f), "");
    EXPECT_EQ(r.attributes().size(), 1u);
    EXPECT_DOUBLE_EQ(f[2], 8);
}

TEST(SvgReader, MarkupTheScannerRefusesEndsSilently)
{
    struct Case
    {
        const char* name;
        const char* doc;
        std::size_t paths;
    };
    // The count tells refused markup from skipped markup. A `<` inside a value ends the reading,
    // so only the path before it counts, while the prologue, CDATA and unknown elements are passed
    // over and the path after them is still found. The path inside the CDATA section is text and
    // is not counted. In the quote row the apostrophe does not close the value, so not even the
    // first path is completed.
    const Case cases[] = {
        { "lt inside a value", "<svg><path d=\"M0,0\"/><path d=\"<\"/><path d=\"M1,1\"/></svg>", 1 },
        { "non-ASCII name", "<svg><path d=\"M0,0\"/><\xC3\xA9/><path d=\"M1,1\"/></svg>", 1 },
        { "mismatched quotes stay open", "<svg><path d=\"M0,0'/><path d=\"M1,1\"/></svg>", 0 },
        { "processing instruction and declaration", "<?xml version=\"1.0\"?><!DOCTYPE svg><svg><path d=\"M0,0\"/></svg>", 1 },
        { "CDATA", "<svg><![CDATA[ <path d=\"M0,0\"/> ]]><path d=\"M1,1\"/></svg>", 1 },
        { "double dash in a comment", "<svg><!-- a -- b --><path d=\"M0,0\"/></svg>", 0 },
        { "unknown elements ignored", "<svg><defs><title>t</title></defs><use/><path d=\"M0,0\"/></svg>", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path_renderer r;
        EXPECT_EQ(readDoc(r, c.doc), "");
        EXPECT_EQ(r.attributes().size(), c.paths);
    }
}

TEST(SvgReader, NumbersInAttributes)
{
    // Leading blanks and a plus are accepted, and reading ends at the first character that cannot
    // continue the number. Text without a number gives 0 and no error. Here the exponent counts,
    // 2.5e1 being 25, unlike in path data.
    EXPECT_DOUBLE_EQ(agg::svg::parse_double("16px"), 16);
    EXPECT_DOUBLE_EQ(agg::svg::parse_double("  50%"), 50);
    EXPECT_DOUBLE_EQ(agg::svg::parse_double("+2.5e1x"), 25);
    EXPECT_DOUBLE_EQ(agg::svg::parse_double("px"), 0);
}

} // namespace
