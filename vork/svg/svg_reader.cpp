// SVG reader: XML scanning, element and attribute handling, path data, transforms and colours.
#include "vork/svg/svg_reader.h"

#include <agg_bezier_arc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace agg::svg {

// Turns SVG text into vertices and drawing attributes held by a path_renderer. parser::parse walks
// the bytes with a state machine and calls start_element and end_element, which translate
// attributes into calls on the renderer. The renderer keeps the vertices of all shapes in one
// storage, a stack of inherited attributes, and one attribute record per shape holding the index
// of its first vertex. A shape must therefore be bracketed by begin_path and end_path, and a group
// by push_attr and pop_attr. Bad values throw exception, while most markup errors just end the
// scan; shapes stored by then remain.
exception::exception(const char* format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text at 4095 characters and terminates it, so a long colour name quoted
    // in a message is shortened.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    message_ = buffer;
}

namespace {

// Membership table with one entry per byte value. The casts to unsigned char keep bytes above 0x7F
// from becoming negative indices where char is signed. The terminating NUL is never a member, so
// loops that test membership stop at the end of a string.
struct CharSet
{
    bool member[256] {};
    explicit CharSet(const char* chars)
    {
        for (; *chars; ++chars)
            member[static_cast<unsigned char>(*chars)] = true;
    }
    bool operator()(char c) const { return member[static_cast<unsigned char>(c)]; }
};

const CharSet& commands()
{
    // The signs are listed because they may start a token; next() treats them as part of a number.
    // F, f, P and p pass the tokenizer and are refused by the default branch of parse_path.
    static const CharSet set("+-MmZzLlHhVvCcSsQqTtAaFfPp");
    return set;
}
const CharSet& numerics()
{
    static const CharSet set(".Ee0123456789");
    return set;
}
const CharSet& separators()
{
    static const CharSet set(" ,\t\n\r");
    return set;
}

/// A C floating-point number from the start of [begin, end): at most one leading sign, then the
/// longest prefix that reads as a number; 0 when there is none.
double leadingNumber(const char* begin, const char* end)
{
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // The sign was taken off above because from_chars accepts no plus. It does accept a minus, so
    // without this test "+-5" would read as -5; here it gives 0.
    if (begin < end && (*begin == '+' || *begin == '-'))
        return 0.0;
    double value = 0.0;
    auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Covers text with no number and numbers out of range, so "1e999" gives 0 as well. Text behind
    // the number is no error: "12px" gives 12.
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

} // namespace

double parse_double(const char* text)
{
    // Only blanks are skipped; a tab or newline in front makes the result 0.
    while (*text == ' ')
        ++text;
    return leadingNumber(text, text + std::strlen(text));
}

// ---- path tokenizer

void path_tokenizer::set_path_str(const char* text)
{
    // Only the pointer is kept, so the text must live as long as tokens are read. Callers pass
    // null when done, after which next() returns false.
    text_ = text;
    // With no command in force, path data that starts with a number reports command 0, which
    // parse_path refuses as a missing move.
    last_command_ = 0;
    last_number_ = 0.0;
}

// Reads one number together with the command it belongs to. A number without a letter in front
// belongs to the previous command: "M10,20 30" gives M with 10, M with 20, then M with 30.
bool path_tokenizer::next()
{
    if (!text_)
        return false;
    while (*text_ && separators()(*text_))
        ++text_;
    if (!*text_)
        return false;
    char c = *text_;
    if (!commands()(c) && !numerics()(c))
        throw exception("path_tokenizer::next : Invalid Character %c", c);
    if (commands()(c) && c != '+' && c != '-') {
        last_command_ = c;
        ++text_;
        while (*text_ && separators()(*text_))
            ++text_;
        // A letter that ends the text, such as a closing Z, is a token of its own; last_number_
        // then keeps its previous value.
        if (!*text_)
            return true;
    }
    // Both loops stop at 255 characters, and what is left of a longer run is read by the next
    // call. A run of signs is collected whole, so "--5" becomes one token with the value 0.
    char buffer[256];
    std::size_t n = 0;
    while (n < 255 && (*text_ == '+' || *text_ == '-'))
        buffer[n++] = *text_++;
    while (n < 255 && *text_ && numerics()(*text_))
        buffer[n++] = *text_++;
    // The buffer has no terminator, hence the explicit end. It is empty when one letter follows
    // another, as Z in "ZM5 5", and the number is then 0.
    last_number_ = leadingNumber(buffer, buffer + n);
    return true;
}

// Fetches a further parameter of cmd. In "C1 2 L" the third read changes the command to L, so this
// throws instead of taking a value from the next command.
double path_tokenizer::next(char cmd)
{
    if (!next())
        throw exception("parse_path: Unexpected end of path");
    if (last_command_ != cmd)
        throw exception("parse_path: Command %c: bad or missing parameters", cmd);
    return last_number_;
}

// ---- path renderer

void path_renderer::remove_all()
{
    // attributes_ and subpath_start_ hold indices into storage_, so they have to be reset together
    // with it.
    storage_.remove_all();
    attributes_.clear();
    stack_.clear();
    subpath_start_ = 0;
}

void path_renderer::push_attr()
{
    // A new level starts as a copy of the one around it, which is how a shape inherits from its
    // group. At the outermost level it starts from the default attributes.
    stack_.push_back(stack_.empty() ? path_attributes() : stack_.back());
}

void path_renderer::pop_attr()
{
    // An end tag of a group that was never opened arrives here.
    if (stack_.empty())
        throw exception("pop_attr : Attribute stack is empty");
    stack_.pop_back();
}

path_attributes& path_renderer::cur_attr()
{
    if (stack_.empty())
        throw exception("cur_attr : Attribute stack is empty");
    // The reference is into the stack, so it must not be kept across push_attr or pop_attr.
    return stack_.back();
}

void path_renderer::begin_path()
{
    // The shape gets its own level, so its attributes do not leak into its siblings; end_path
    // removes it again.
    push_attr();
    // Puts a stop marker behind the previous path if it lacks one and returns the index where the
    // new vertices will start.
    unsigned index = storage_.start_new_path();
    path_attributes attr = cur_attr();
    attr.index = index;
    // This record is provisional: the shape's own attributes are read later and end_path copies
    // them in. If parsing throws before that, the record stays with the inherited values.
    attributes_.push_back(attr);
    subpath_start_ = index;
}

void path_renderer::end_path()
{
    if (attributes_.empty())
        throw exception("end_path : The path was not begun");
    // The index is saved and put back because the level on the stack does not carry the start of
    // this path.
    unsigned index = attributes_.back().index;
    attributes_.back() = cur_attr();
    attributes_.back().index = index;
    pop_attr();
}

void path_renderer::snap_subpath()
{
    // Where the subpath ends almost exactly on its first point, AGG makes the two equal, so the
    // stroker does not meet a tiny leftover segment. Sums of relative coordinates easily leave
    // such a difference.
    storage_.align_path(subpath_start_);
}

void path_renderer::end_store()
{
    // The stop marker ends the vertices of this path; loops such as the one in bounding_rect break
    // on it.
    storage_.start_new_path();
}

void path_renderer::move_to(double x, double y, bool rel)
{
    // rel_to_abs adds the last point if the storage ends in one. Behind a stop marker it adds
    // nothing, so a relative move that opens a path counts as absolute.
    if (rel)
        storage_.rel_to_abs(&x, &y);
    // Taken before the vertex is added, so that it is the index of the move itself, as
    // snap_subpath needs.
    subpath_start_ = storage_.total_vertices();
    storage_.move_to(x, y);
}

void path_renderer::line_to(double x, double y, bool rel)
{
    if (rel)
        storage_.rel_to_abs(&x, &y);
    storage_.line_to(x, y);
}

void path_renderer::hline_to(double x, bool rel)
{
    // A horizontal line takes its y from the last vertex, so without any vertex there is nothing
    // to draw from.
    if (storage_.total_vertices() == 0)
        return;
    double lx = 0, ly = 0;
    storage_.last_vertex(&lx, &ly);
    // lx only fills the second parameter here and is then discarded; ly must stay untouched as it
    // is the y of the new point.
    if (rel)
        storage_.rel_to_abs(&x, &lx);
    storage_.line_to(x, ly);
}

void path_renderer::vline_to(double y, bool rel)
{
    if (storage_.total_vertices() == 0)
        return;
    double lx = 0, ly = 0;
    storage_.last_vertex(&lx, &ly);
    if (rel) {
        // The x offset is not wanted, since lx is already absolute, so it goes into a throwaway
        // variable.
        double dummy = 0;
        storage_.rel_to_abs(&dummy, &y);
    }
    storage_.line_to(lx, y);
}

void path_renderer::curve3(double x1, double y1, double x, double y, bool rel)
{
    // Both points are relative to the current point, not to each other, so they are converted
    // before the storage receives either.
    if (rel) {
        storage_.rel_to_abs(&x1, &y1);
        storage_.rel_to_abs(&x, &y);
    }
    storage_.curve3(x1, y1, x, y);
}

void path_renderer::curve3(double x, double y, bool rel)
{
    if (rel)
        storage_.rel_to_abs(&x, &y);
    // Without a control point given, AGG mirrors the previous curve's control point about the
    // current point, or uses the current point itself if no curve came before.
    storage_.curve3(x, y);
}

void path_renderer::curve4(double x1, double y1, double x2, double y2, double x, double y, bool rel)
{
    // As in curve3, the three points share the current point as origin and are converted before
    // one is stored.
    if (rel) {
        storage_.rel_to_abs(&x1, &y1);
        storage_.rel_to_abs(&x2, &y2);
        storage_.rel_to_abs(&x, &y);
    }
    storage_.curve4(x1, y1, x2, y2, x, y);
}

void path_renderer::curve4(double x2, double y2, double x, double y, bool rel)
{
    if (rel) {
        storage_.rel_to_abs(&x2, &y2);
        storage_.rel_to_abs(&x, &y);
    }
    // The first control point is derived by AGG as the mirror image of the previous curve's last
    // control point.
    storage_.curve4(x2, y2, x, y);
}

void path_renderer::arc(double rx, double ry, double angleDegrees, bool largeArc, bool sweep, double x, double y,
                        bool rel)
{
    if (rel)
        storage_.rel_to_abs(&x, &y);
    double lx = 0, ly = 0;
    // Without a current point arc_to only moves to the end point. That vertex then opens a
    // subpath, so subpath_start_ has to be set here just as move_to does it.
    bool isMove = !(storage_.total_vertices() && is_vertex(storage_.last_vertex(&lx, &ly)));
    if (isMove)
        subpath_start_ = storage_.total_vertices();
    // SVG gives the axis rotation in degrees, AGG takes radians.
    storage_.arc_to(rx, ry, deg2rad(angleDegrees), largeArc, sweep, x, y);
}

void path_renderer::close_subpath()
{
    // AGG adds the closing mark only behind a real vertex, so closing twice or closing an empty
    // path changes nothing.
    storage_.end_poly(path_flags_close);
}

void path_renderer::fill(const rgba8& colour)
{
    cur_attr().fill_color = colour;
    // Giving a colour also switches the fill on, so a shape can be filled inside a group that has
    // fill "none".
    cur_attr().fill_flag = true;
}

void path_renderer::fill_none()
{
    cur_attr().fill_flag = false;
}

void path_renderer::stroke(const rgba8& colour)
{
    cur_attr().stroke_color = colour;
    cur_attr().stroke_flag = true;
}

void path_renderer::stroke_none()
{
    // Only the flag changes; the inherited colour stays for a later level that switches the stroke
    // on.
    cur_attr().stroke_flag = false;
}

void path_renderer::even_odd(bool on)
{
    cur_attr().even_odd_flag = on;
}

void path_renderer::stroke_width(double width)
{
    cur_attr().stroke_width = width;
}

void path_renderer::line_join(int join)
{
    cur_attr().line_join = join;
}

void path_renderer::line_cap(int cap)
{
    cur_attr().line_cap = cap;
}

void path_renderer::miter_limit(double limit)
{
    cur_attr().miter_limit = limit;
}

namespace {
// Clamps before the conversion, because casting a double outside the range of the byte is
// undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
int8u opacityByte(double opacity)
{
    if (opacity < 0.0)
        return 0;
    if (opacity > 1.0)
        return 255;
    return static_cast<int8u>(opacity * 255.0 + 0.5);
}
} // namespace

void path_renderer::fill_opacity(double opacity)
{
    // Replaces only the alpha; red, green and blue stay as they are.
    cur_attr().fill_color.a = opacityByte(opacity);
}

void path_renderer::stroke_opacity(double opacity)
{
    cur_attr().stroke_color.a = opacityByte(opacity);
}

void path_renderer::transform(const trans_affine& t)
{
    // Premultiplying makes t act on the points first and the inherited matrix afterwards. In a
    // group moved by 10, a shape scaled by 2 takes x = 1 to 2 and then to 12.
    cur_attr().transform.premultiply(t);
}

// Measures the stored points, each path through its own matrix. Curve control points count as
// well, so the box can be larger than the curve, and the stroke width is not included.
void path_renderer::bounding_rect(double& x1, double& y1, double& x2, double& y2) const
{
    bool first = true;
    // This inverted box is the result when there are no points; callers recognise it by x2 < x1.
    x1 = y1 = 1.0;
    x2 = y2 = 0.0;
    unsigned total = storage_.total_vertices();
    for (const path_attributes& attr : attributes_) {
        // Paths lie one behind another in the storage. A path ends at its stop marker, or at the
        // end of the storage if it is the last and has none.
        for (unsigned i = attr.index; i < total; ++i) {
            double x, y;
            unsigned cmd = storage_.vertex(i, &x, &y);
            if (is_stop(cmd))
                break;
            // A closing mark is stored with coordinates that are not a point of the picture and
            // would stretch the box.
            if (!is_vertex(cmd))
                continue;
            attr.transform.transform(&x, &y);
            // The first point replaces the inverted start values, which would otherwise take part
            // in the minimum and maximum.
            if (first) {
                x1 = x2 = x;
                y1 = y2 = y;
                first = false;
            } else {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
        }
    }
}

// ---- colours

namespace {

// A colour keyword with its value as 0xRRGGBB.
struct NamedColour
{
    const char* name;
    unsigned rgb;
};

// SVG 1.1 colour keywords, sorted by name.
constexpr NamedColour colourKeywords[] = {
    { "aliceblue", 0xF0F8FF }, { "antiquewhite", 0xFAEBD7 }, { "aqua", 0x00FFFF },
    { "aquamarine", 0x7FFFD4 }, { "azure", 0xF0FFFF }, { "beige", 0xF5F5DC },
    { "bisque", 0xFFE4C4 }, { "black", 0x000000 }, { "blanchedalmond", 0xFFEBCD },
    { "blue", 0x0000FF }, { "blueviolet", 0x8A2BE2 }, { "brown", 0xA52A2A },
    { "burlywood", 0xDEB887 }, { "cadetblue", 0x5F9EA0 }, { "chartreuse", 0x7FFF00 },
    { "chocolate", 0xD2691E }, { "coral", 0xFF7F50 }, { "cornflowerblue", 0x6495ED },
    { "cornsilk", 0xFFF8DC }, { "crimson", 0xDC143C }, { "cyan", 0x00FFFF },
    { "darkblue", 0x00008B }, { "darkcyan", 0x008B8B }, { "darkgoldenrod", 0xB8860B },
    { "darkgray", 0xA9A9A9 }, { "darkgreen", 0x006400 }, { "darkgrey", 0xA9A9A9 },
    { "darkkhaki", 0xBDB76B }, { "darkmagenta", 0x8B008B }, { "darkolivegreen", 0x556B2F },
    { "darkorange", 0xFF8C00 }, { "darkorchid", 0x9932CC }, { "darkred", 0x8B0000 },
    { "darksalmon", 0xE9967A }, { "darkseagreen", 0x8FBC8F }, { "darkslateblue", 0x483D8B },
    { "darkslategray", 0x2F4F4F }, { "darkslategrey", 0x2F4F4F }, { "darkturquoise", 0x00CED1 },
    { "darkviolet", 0x9400D3 }, { "deeppink", 0xFF1493 }, { "deepskyblue", 0x00BFFF },
    { "dimgray", 0x696969 }, { "dimgrey", 0x696969 }, { "dodgerblue", 0x1E90FF },
    { "firebrick", 0xB22222 }, { "floralwhite", 0xFFFAF0 }, { "forestgreen", 0x228B22 },
    { "fuchsia", 0xFF00FF }, { "gainsboro", 0xDCDCDC }, { "ghostwhite", 0xF8F8FF },
    { "gold", 0xFFD700 }, { "goldenrod", 0xDAA520 }, { "gray", 0x808080 },
    { "green", 0x008000 }, { "greenyellow", 0xADFF2F }, { "grey", 0x808080 },
    { "honeydew", 0xF0FFF0 }, { "hotpink", 0xFF69B4 }, { "indianred", 0xCD5C5C },
    { "indigo", 0x4B0082 }, { "ivory", 0xFFFFF0 }, { "khaki", 0xF0E68C },
    { "lavender", 0xE6E6FA }, { "lavenderblush", 0xFFF0F5 }, { "lawngreen", 0x7CFC00 },
    { "lemonchiffon", 0xFFFACD }, { "lightblue", 0xADD8E6 }, { "lightcoral", 0xF08080 },
    { "lightcyan", 0xE0FFFF }, { "lightgoldenrodyellow", 0xFAFAD2 }, { "lightgray", 0xD3D3D3 },
    { "lightgreen", 0x90EE90 }, { "lightgrey", 0xD3D3D3 }, { "lightpink", 0xFFB6C1 },
    { "lightsalmon", 0xFFA07A }, { "lightseagreen", 0x20B2AA }, { "lightskyblue", 0x87CEFA },
    { "lightslategray", 0x778899 }, { "lightslategrey", 0x778899 }, { "lightsteelblue", 0xB0C4DE },
    { "lightyellow", 0xFFFFE0 }, { "lime", 0x00FF00 }, { "limegreen", 0x32CD32 },
    { "linen", 0xFAF0E6 }, { "magenta", 0xFF00FF }, { "maroon", 0x800000 },
    { "mediumaquamarine", 0x66CDAA }, { "mediumblue", 0x0000CD }, { "mediumorchid", 0xBA55D3 },
    { "mediumpurple", 0x9370DB }, { "mediumseagreen", 0x3CB371 }, { "mediumslateblue", 0x7B68EE },
    { "mediumspringgreen", 0x00FA9A }, { "mediumturquoise", 0x48D1CC }, { "mediumvioletred", 0xC71585 },
    { "midnightblue", 0x191970 }, { "mintcream", 0xF5FFFA }, { "mistyrose", 0xFFE4E1 },
    { "moccasin", 0xFFE4B5 }, { "navajowhite", 0xFFDEAD }, { "navy", 0x000080 },
    { "oldlace", 0xFDF5E6 }, { "olive", 0x808000 }, { "olivedrab", 0x6B8E23 },
    { "orange", 0xFFA500 }, { "orangered", 0xFF4500 }, { "orchid", 0xDA70D6 },
    { "palegoldenrod", 0xEEE8AA }, { "palegreen", 0x98FB98 }, { "paleturquoise", 0xAFEEEE },
    { "palevioletred", 0xDB7093 }, { "papayawhip", 0xFFEFD5 }, { "peachpuff", 0xFFDAB9 },
    { "peru", 0xCD853F }, { "pink", 0xFFC0CB }, { "plum", 0xDDA0DD },
    { "powderblue", 0xB0E0E6 }, { "purple", 0x800080 }, { "red", 0xFF0000 },
    { "rosybrown", 0xBC8F8F }, { "royalblue", 0x4169E1 }, { "saddlebrown", 0x8B4513 },
    { "salmon", 0xFA8072 }, { "sandybrown", 0xF4A460 }, { "seagreen", 0x2E8B57 },
    { "seashell", 0xFFF5EE }, { "sienna", 0xA0522D }, { "silver", 0xC0C0C0 },
    { "skyblue", 0x87CEEB }, { "slateblue", 0x6A5ACD }, { "slategray", 0x708090 },
    { "slategrey", 0x708090 }, { "snow", 0xFFFAFA }, { "springgreen", 0x00FF7F },
    { "steelblue", 0x4682B4 }, { "tan", 0xD2B48C }, { "teal", 0x008080 },
    { "thistle", 0xD8BFD8 }, { "tomato", 0xFF6347 }, { "turquoise", 0x40E0D0 },
    { "violet", 0xEE82EE }, { "wheat", 0xF5DEB3 }, { "white", 0xFFFFFF },
    { "whitesmoke", 0xF5F5F5 }, { "yellow", 0xFFFF00 }, { "yellowgreen", 0x9ACD32 },
};
// Catches a lost or doubled entry, but not a wrong order. The binary search in parse_color needs
// the names in strcmp order.
static_assert(std::size(colourKeywords) == 147);

rgba8 fromRgb(unsigned long v)
{
    // Splits 0xRRGGBB into bytes and makes the colour opaque: 0x4682B4 gives 70, 130, 180. Bits
    // above the lower 24 are ignored.
    return rgba8((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255);
}

} // namespace

rgba8 parse_color(const char* text)
{
    while (*text == ' ')
        ++text;
    // The hex digits are read as one number, so "#FF8000" gives 255, 128, 0.
    if (*text == '#')
        return fromRgb(std::strtoul(text + 1, nullptr, 16));
    std::size_t len = std::strlen(text);
    // The longest keyword has 20 characters, so longer text cannot match and skips the search.
    if (len <= 21) {
        auto end = std::end(colourKeywords);
        auto it = std::lower_bound(std::begin(colourKeywords), end, text,
                                   [](const NamedColour& c, const char* t) { return std::strcmp(c.name, t) < 0; });
        // lower_bound yields the first name not less than the text, which need not be equal to it:
        // "bluf" lands on "brown". The comparison is case-sensitive.
        if (it != end && std::strcmp(it->name, text) == 0)
            return fromRgb(it->rgb);
    }
    // Nothing in the parser catches this, so an unknown colour ends the reading of the whole
    // document.
    throw exception("parse_color: Invalid color name '%s'", text);
}

// ---- document parser

parser::parser(path_renderer& renderer)
    : renderer_(renderer)
{
}

// Each turn of the loop handles one command with its full set of parameters. The tokenizer
// delivers the letter with the first number, and next(cmd) fetches the others. Repeated sets need
// no letter: "M0,0 10,0 10,10" is a move and two lines.
void parser::parse_path(path_renderer& r, path_tokenizer& tok, const char* data)
{
    tok.set_path_str(data);
    bool first = true;
    while (tok.next()) {
        char cmd = tok.last_command();
        if (first) {
            // Also refuses data that starts with a number, where the command is still 0.
            if (cmd != 'M' && cmd != 'm')
                throw exception("path element data attributes must begin with a 'move to'");
        }
        bool rel = cmd >= 'a' && cmd <= 'z';
        double arg[7];
        switch (cmd) {
        case 'M':
        case 'm':
            // The first number has to be saved before next(cmd) overwrites it; the other
            // multi-parameter commands do the same.
            arg[0] = tok.last_number();
            arg[1] = tok.next(cmd);
            // Must come before move_to, which points subpath_start_ at the new subpath and would
            // leave the finished one unsnapped.
            r.snap_subpath();
            r.move_to(arg[0], arg[1], rel);
            break;
        case 'L':
        case 'l':
            arg[0] = tok.last_number();
            arg[1] = tok.next(cmd);
            r.line_to(arg[0], arg[1], rel);
            break;
        case 'H':
        case 'h':
            // One number is a full set here, so "H5 9" passes through this case twice and draws
            // two lines.
            r.hline_to(tok.last_number(), rel);
            break;
        case 'V':
        case 'v':
            r.vline_to(tok.last_number(), rel);
            break;
        case 'C':
        case 'c':
            arg[0] = tok.last_number();
            for (int i = 1; i < 6; ++i)
                arg[i] = tok.next(cmd);
            r.curve4(arg[0], arg[1], arg[2], arg[3], arg[4], arg[5], rel);
            break;
        case 'S':
        case 's':
            arg[0] = tok.last_number();
            for (int i = 1; i < 4; ++i)
                arg[i] = tok.next(cmd);
            r.curve4(arg[0], arg[1], arg[2], arg[3], rel);
            break;
        case 'Q':
        case 'q':
            arg[0] = tok.last_number();
            for (int i = 1; i < 4; ++i)
                arg[i] = tok.next(cmd);
            r.curve3(arg[0], arg[1], arg[2], arg[3], rel);
            break;
        case 'T':
        case 't':
            arg[0] = tok.last_number();
            arg[1] = tok.next(cmd);
            r.curve3(arg[0], arg[1], rel);
            break;
        case 'A':
        case 'a':
            arg[0] = tok.last_number();
            for (int i = 1; i < 7; ++i)
                arg[i] = tok.next(cmd);
            // The two flags arrive as ordinary numbers; anything but zero counts as set.
            r.arc(arg[0], arg[1], arg[2], arg[3] != 0.0, arg[4] != 0.0, arg[5], arg[6], rel);
            break;
        case 'Z':
        case 'z':
            // Z takes no parameters. The end point is aligned with the start before the closing
            // mark is stored.
            r.snap_subpath();
            r.close_subpath();
            break;
        default:
            // Reached for the letters F, f, P and p, which the tokenizer lets through.
            throw exception("parse_path: Invalid Command %c", cmd);
        }
        first = false;
        // extra coordinate pairs after a move are lines
        if (tok.last_command() == 'M')
            tok.set_last_command('L');
        else if (tok.last_command() == 'm')
            tok.set_last_command('l');
    }
    // The last subpath has no following move to trigger the snap, so it is done here, ahead of the
    // stop marker.
    r.snap_subpath();
    r.end_store();
}

// Applies a presentation attribute to the current level. False means that the name is not one of
// these, and parse_shape then tries it as geometry.
bool parser::parse_attr(const std::string& name, const std::string& value)
{
    const char* v = value.c_str();
    if (name == "style") {
        // parse_style calls back into this function for each declaration, so a property works the
        // same as an attribute or inside a style.
        parse_style(value);
    } else if (name == "fill") {
        if (value == "none")
            renderer_.fill_none();
        else
            renderer_.fill(parse_color(v));
    } else if (name == "fill-opacity") {
        renderer_.fill_opacity(parse_double(v));
    } else if (name == "stroke") {
        if (value == "none")
            renderer_.stroke_none();
        else
            renderer_.stroke(parse_color(v));
    } else if (name == "stroke-width") {
        renderer_.stroke_width(parse_double(v));
    } else if (name == "stroke-linecap") {
        // The numbers are the values of AGG's line_cap_e. An unknown word leaves the inherited cap
        // in place.
        if (value == "butt")
            renderer_.line_cap(0);
        else if (value == "square")
            renderer_.line_cap(1);
        else if (value == "round")
            renderer_.line_cap(2);
    } else if (name == "stroke-linejoin") {
        // These are values of AGG's line_join_e; 1 is skipped because it is a second miter variant
        // there.
        if (value == "miter")
            renderer_.line_join(0);
        else if (value == "round")
            renderer_.line_join(2);
        else if (value == "bevel")
            renderer_.line_join(3);
    } else if (name == "stroke-miterlimit") {
        renderer_.miter_limit(parse_double(v));
    } else if (name == "stroke-opacity") {
        renderer_.stroke_opacity(parse_double(v));
    } else if (name == "transform") {
        parse_transform(value);
    } else if (name == "fill-rule") {
        // Any other value selects the non-zero rule, even if the group had set even-odd.
        renderer_.even_odd(value == "evenodd");
    } else {
        return false;
    }
    return true;
}

namespace {
bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Strips white space from both ends, but the characters in extra only from the right end.
std::string trim(const std::string& s, const char* extra = "")
{
    std::size_t b = 0, e = s.size();
    while (b < e && isWhite(s[b]))
        ++b;
    // The test for NUL is needed because strchr also finds the terminator of extra and would strip
    // NUL bytes.
    while (e > b && (isWhite(s[e - 1]) || (s[e - 1] && std::strchr(extra, s[e - 1]))))
        --e;
    return s.substr(b, e - b);
}
} // namespace

void parser::parse_style(const std::string& text)
{
    std::size_t pos = 0;
    // Position equal to the size is allowed: after a final semicolon substr returns an empty item,
    // which is skipped. "fill:red; stroke : none;" gives fill with "red" and stroke with "none".
    while (pos <= text.size()) {
        std::size_t semi = text.find(';', pos);
        // Trimming the right end here also trims the value, which later loses only its leading
        // white space.
        std::string item = trim(text.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos), ";");
        if (!item.empty()) {
            // Without a colon the whole item becomes the name and the value stays empty.
            std::size_t colon = item.find(':');
            std::string name = trim(item.substr(0, colon), ":");
            std::string value;
            if (colon != std::string::npos) {
                std::size_t b = colon + 1;
                while (b < item.size() && isWhite(item[b]))
                    ++b;
                value = item.substr(b);
            }
            parse_attr(name, value);
        }
        if (semi == std::string::npos)
            break;
        pos = semi + 1;
    }
}

namespace {

/// Reads the arguments between "(" and ")"; returns the index of the ")".
std::size_t transformArgs(const std::string& text, std::size_t from, double* args, int maxArgs, int& count)
{
    count = 0;
    std::size_t open = text.find('(', from);
    // If the opening bracket is missing, npos is passed on, so the one test below covers both
    // brackets.
    std::size_t close = open == std::string::npos ? open : text.find(')', open);
    if (close == std::string::npos)
        throw exception("parse_transform_args: Invalid syntax");
    static const CharSet numberChars("0123456789+-.eE");
    // Characters that cannot belong to a number act as separators, so commas and blanks may be
    // mixed freely.
    for (std::size_t i = open + 1; i < close;) {
        if (!numberChars(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < close && numberChars(text[i]))
            ++i;
        // Tested before the store, as args has room for just maxArgs values.
        if (count >= maxArgs)
            throw exception("parse_transform_args: Too many arguments");
        // parse_double needs terminated text, so the run is copied out first.
        args[count++] = parse_double(text.substr(start, i - start).c_str());
    }
    return close;
}

} // namespace

// Applies the functions from left to right, each premultiplied onto the current matrix, so the
// last one acts on the points first. "translate(10,0) scale(2)" takes x = 1 to 2 and then to 12.
void parser::parse_transform(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Function names begin with a lowercase letter; whatever stands between two functions is
        // passed over.
        if (c < 'a' || c > 'z') {
            ++i;
            continue;
        }
        auto startsWith = [&](const char* word) { return text.compare(i, std::strlen(word), word) == 0; };
        // Zeros stand in for arguments that were not given, as with an empty translate or skew.
        double a[6] = { 0, 0, 0, 0, 0, 0 };
        int n = 0;
        trans_affine t;
        if (startsWith("matrix")) {
            i = transformArgs(text, i, a, 6, n);
            if (n != 6)
                throw exception("parse_matrix: Invalid number of arguments");
            t = trans_affine(a[0], a[1], a[2], a[3], a[4], a[5]);
        } else if (startsWith("translate")) {
            i = transformArgs(text, i, a, 2, n);
            t = trans_affine_translation(a[0], n == 2 ? a[1] : 0.0);
        } else if (startsWith("rotate")) {
            i = transformArgs(text, i, a, 3, n);
            if (n == 1) {
                t = trans_affine_rotation(deg2rad(a[0]));
            } else if (n == 3) {
                // Moves the centre to the origin, rotates and moves back. With rotate(90,10,0) the
                // point (20,0) goes to (10,0), then (0,10), then (10,10), while the centre stays
                // put.
                t = trans_affine_translation(-a[1], -a[2]);
                t *= trans_affine_rotation(deg2rad(a[0]));
                t *= trans_affine_translation(a[1], a[2]);
            } else {
                throw exception("parse_rotate: Invalid number of arguments");
            }
        } else if (startsWith("scale")) {
            i = transformArgs(text, i, a, 2, n);
            // One value scales both axes. Without a value t remains the identity, where a zero
            // scale would collapse the shape.
            if (n > 0)
                t = trans_affine_scaling(a[0], n == 2 ? a[1] : a[0]);
        } else if (startsWith("skewX")) {
            i = transformArgs(text, i, a, 1, n);
            t = trans_affine_skewing(deg2rad(a[0]), 0.0);
        } else if (startsWith("skewY")) {
            i = transformArgs(text, i, a, 1, n);
            t = trans_affine_skewing(0.0, deg2rad(a[0]));
        } else {
            // No known function starts at this letter, so the search goes on with the next
            // character.
            ++i;
            continue;
        }
        renderer_.transform(t);
        // i stands on the closing bracket that transformArgs returned; this steps over it.
        ++i;
    }
}

// Reads four numbers separated by white space into frame_: "0 0 24 24" stores 0, 0, 24 and 24.
void parser::parse_view_box(const std::string& text)
{
    std::size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
        while (pos < text.size() && isWhite(text[pos]))
            ++pos;
        std::size_t end = pos;
        while (end < text.size() && !isWhite(text[end]))
            ++end;
        if (end == pos)
            return;
        const char* b = text.data() + pos;
        const char* e = text.data() + end;
        // from_chars does not accept a leading plus.
        if (*b == '+')
            ++b;
        double v = 0;
        auto r = std::from_chars(b, e, v);
        // The whole token has to be a number, so "24px" ends the reading. Entries stored before it
        // stay, and this one and the later ones keep their earlier values.
        if (r.ec != std::errc() || r.ptr != e)
            return;
        frame_[k] = v;
        pos = end;
    }
}

void parser::parse_shape(const std::string& name, const std::vector<Attribute>& attributes)
{
    path_renderer& r = renderer_;
    // Has to precede the attributes, so that parse_attr changes the level of this shape and not
    // that of the group.
    r.begin_path();
    // Geometry that is not given counts as zero. x and y serve as corner, start point or centre,
    // depending on the shape.
    double x = 0, y = 0, w = 0, h = 0, x2 = 0, y2 = 0, rx = 0, ry = 0;
    const std::string* points = nullptr;
    for (const Attribute& a : attributes) {
        if (parse_attr(a.name, a.value))
            continue;
        double v = parse_double(a.value.c_str());
        if (name == "rect") {
            if (a.name == "x")
                x = v;
            else if (a.name == "y")
                y = v;
            else if (a.name == "width")
                w = v;
            else if (a.name == "height")
                h = v;
        } else if (name == "line") {
            if (a.name == "x1")
                x = v;
            else if (a.name == "y1")
                y = v;
            else if (a.name == "x2")
                x2 = v;
            else if (a.name == "y2")
                y2 = v;
        } else if (name == "circle" || name == "ellipse") {
            if (a.name == "cx")
                x = v;
            else if (a.name == "cy")
                y = v;
            else if (a.name == "r")
                rx = ry = v;
            else if (a.name == "rx")
                rx = v;
            else if (a.name == "ry")
                ry = v;
        } else if (a.name == "points") {
            // Only remembered here and read after the loop. The pointer stays valid because the
            // attribute list outlives this call.
            points = &a.value;
        }
    }
    if (name == "rect") {
        if (!attributes.empty()) {
            if (w < 0)
                throw exception("parse_rect: Invalid width: %f", w);
            if (h < 0)
                throw exception("parse_rect: Invalid height: %f", h);
            // A rectangle without width or height adds no vertices, so it has no outline either.
            if (w != 0 && h != 0) {
                r.move_to(x, y);
                r.line_to(x + w, y);
                r.line_to(x + w, y + h);
                r.line_to(x, y + h);
                r.close_subpath();
            }
        }
    } else if (name == "line") {
        r.move_to(x, y);
        r.line_to(x2, y2);
    } else if (name == "circle" || name == "ellipse") {
        if (name == "circle")
            ry = rx;
        // Starts at the leftmost point, from which a single arc runs around the ellipse.
        r.move_to(x - rx, y);
        // An arc whose end equals its start would draw nothing, so the end lies 0.0001 below it,
        // and the large-arc flag selects the long way round. The 360 is the rotation of the axes,
        // a full turn that changes nothing.
        r.arc(rx, ry, 360.0, true, true, 0.0, 0.0001, true);
    } else if (points) {
        // The path tokenizer serves as a plain number reader here; the command it reports is not
        // looked at.
        tokenizer_.set_path_str(points->c_str());
        // An empty list is accepted and leaves the path without vertices.
        if (tokenizer_.next()) {
            double px = tokenizer_.last_number();
            if (!tokenizer_.next())
                throw exception("parse_poly: Too few coordinates");
            r.move_to(px, tokenizer_.last_number());
            while (tokenizer_.next()) {
                px = tokenizer_.last_number();
                if (!tokenizer_.next())
                    throw exception("parse_poly: Odd number of coordinates");
                r.line_to(px, tokenizer_.last_number());
            }
        }
        // Drops the pointer into the attribute text, which does not outlive the tag.
        tokenizer_.set_path_str(nullptr);
        if (name == "polygon")
            r.close_subpath();
    }
    // Copies the finished attributes into the shape's record, so it has to come after the loop
    // that read them.
    r.end_path();
}

void parser::start_element(const std::string& name, const std::vector<Attribute>& attributes)
{
    if (name == "g") {
        // The level stays for the children until the end tag pops it.
        renderer_.push_attr();
        for (const Attribute& a : attributes)
            parse_attr(a.name, a.value);
    } else if (name == "path") {
        // The flag is set once a path has been read and cleared by its end tag, so a second path
        // in between is refused.
        if (in_path_)
            throw exception("start_element: Nested path");
        renderer_.begin_path();
        // The position of d among the attributes does not matter, since end_path takes over the
        // attributes after the last one was read.
        for (const Attribute& a : attributes) {
            if (a.name == "d")
                parse_path(renderer_, tokenizer_, a.value.c_str());
            else
                parse_attr(a.name, a.value);
        }
        tokenizer_.set_path_str(nullptr);
        renderer_.end_path();
        in_path_ = true;
    } else if (name == "rect" || name == "line" || name == "polyline" || name == "polygon" || name == "circle"
               || name == "ellipse") {
        parse_shape(name, attributes);
    } else if (name == "svg") {
        for (const Attribute& a : attributes)
            if (a.name == "viewBox")
                parse_view_box(a.value);
    }
}

void parser::end_element(const std::string& name)
{
    if (name == "g")
        renderer_.pop_attr();
    else if (name == "path")
        in_path_ = false;
}

// ---- XML scanner

namespace {

// Accepts ASCII only; bytes of multi-byte UTF-8 characters do not count as name characters.
bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// What the scanner expects at the next byte. Carrying this from byte to byte lets parse run in one
// pass without looking ahead.
enum class St {
    BeforeFirst,
    Text,
    Open,
    StartName,
    Attrs,
    AttrName,
    AttrEq,
    AttrValueStart,
    AttrValue,
    EmptyClose,
    EndName,
    EndSpace,
    Bang,
    CommentStart,
    Comment,
    CommentDash,
    CommentEnd,
    CData,
    Declaration,
    PiName,
    PiBody,
    PiValue,
    PiEnd,
};

} // namespace

void parser::parse(std::string_view text)
{
    std::size_t i = 0;
    // Skips a UTF-8 byte order mark, which would otherwise be refused as a byte before the first
    // tag.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB
        && static_cast<unsigned char>(text[2]) == 0xBF)
        i = 3;
    St st = St::BeforeFirst;
    std::string name;
    std::vector<Attribute> attrs;
    char quote = 0;
    // Progress within a CDATA section: 0 to 5 count the opening characters matched, 6 is the
    // content, 7 follows one closing bracket and 8 two or more.
    std::size_t matched = 0;
    static const char cdata[] = "CDATA[";
    // If the text ends inside a tag, the loop just runs out and the unfinished element is never
    // reported.
    for (; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (st) {
        case St::BeforeFirst:
            if (isWhite(c))
                break;
            // Text that does not begin like markup throws, whereas syntax errors behind the first
            // "<" return quietly.
            if (c != '<')
                throw exception("xml_scanner: Unexpected byte 0x%02X before the first tag", c);
            st = St::Open;
            break;
        case St::Text:
            if (c == '<')
                st = St::Open;
            break;
        case St::Open:
            if (c == '/') {
                name.clear();
                st = St::EndName;
            } else if (c == '?') {
                name.clear();
                st = St::PiName;
            } else if (c == '!') {
                st = St::Bang;
            } else if (isNameStart(c)) {
                name.assign(1, char(c));
                attrs.clear();
                st = St::StartName;
            } else {
                return;
            }
            break;
        // Both states share the ways a tag can end. Only StartName extends the element name, and
        // only Attrs may begin an attribute.
        case St::StartName:
        case St::Attrs:
            if (st == St::StartName && isNameChar(c)) {
                name += char(c);
            } else if (isWhite(c)) {
                st = St::Attrs;
            } else if (c == '/') {
                st = St::EmptyClose;
            } else if (c == '>') {
                // Reported only once the tag is complete, so start_element sees the full attribute
                // list.
                start_element(name, attrs);
                st = St::Text;
            } else if (st == St::Attrs && isNameStart(c)) {
                attrs.push_back({ std::string(1, char(c)), {} });
                st = St::AttrName;
            } else {
                return;
            }
            break;
        case St::AttrName:
            if (isNameChar(c))
                attrs.back().name += char(c);
            else if (isWhite(c))
                st = St::AttrEq;
            else if (c == '=')
                st = St::AttrValueStart;
            else
                return;
            break;
        case St::AttrEq:
            if (c == '=')
                st = St::AttrValueStart;
            else if (!isWhite(c))
                return;
            break;
        case St::AttrValueStart:
            if (c == '"' || c == '\'') {
                quote = char(c);
                st = St::AttrValue;
            } else if (!isWhite(c)) {
                return;
            }
            break;
        case St::AttrValue:
            // Only the kind of quote that opened the value closes it, so the other kind may appear
            // inside. Entity references are kept as written.
            if (c == static_cast<unsigned char>(quote))
                st = St::Attrs;
            else if (c == '<')
                return;
            else
                attrs.back().value += char(c);
            break;
        case St::EmptyClose:
            if (c != '>')
                return;
            start_element(name, attrs);
            // An empty element gets both calls, so the level pushed for a group without content is
            // popped again.
            end_element(name);
            st = St::Text;
            break;
        case St::EndName:
            // The first character follows the stricter rule for name starts, so a name cannot
            // begin with a digit, dash or dot.
            if (name.empty() ? isNameStart(c) : isNameChar(c)) {
                name += char(c);
            } else if (!name.empty() && isWhite(c)) {
                st = St::EndSpace;
            } else if (!name.empty() && c == '>') {
                end_element(name);
                st = St::Text;
            } else {
                return;
            }
            break;
        case St::EndSpace:
            if (c == '>') {
                end_element(name);
                st = St::Text;
            } else if (!isWhite(c)) {
                return;
            }
            break;
        case St::Bang:
            if (c == '-') {
                st = St::CommentStart;
            } else if (c == '[') {
                matched = 0;
                st = St::CData;
            } else if (isNameStart(c)) {
                st = St::Declaration;
            } else {
                return;
            }
            break;
        case St::CommentStart:
            if (c != '-')
                return;
            st = St::Comment;
            break;
        case St::Comment:
            if (c == '-')
                st = St::CommentDash;
            break;
        case St::CommentDash:
            // A single dash belongs to the comment text, so scanning goes back to Comment.
            st = c == '-' ? St::CommentEnd : St::Comment;
            break;
        case St::CommentEnd:
            // Two dashes inside a comment are allowed only as part of its end, as XML requires.
            if (c != '>')
                return;
            st = St::Text;
            break;
        case St::CData:
            if (matched < 6) {
                if (c != static_cast<unsigned char>(cdata[matched]))
                    return;
                ++matched;
            } else if (c == ']') {
                // Further brackets keep the count at 8, so "]]]>" ends the section too. Any other
                // byte sets it back to 6, so "]x]>" does not.
                matched = matched == 6 ? 7 : 8;
            } else if (c == '>' && matched == 8) {
                st = St::Text;
            } else {
                matched = 6;
            }
            break;
        case St::Declaration:
            if (c == '>')
                st = St::Text;
            break;
        case St::PiName:
            if (name.empty() ? isNameStart(c) : isNameChar(c))
                name += char(c);
            else if (!name.empty() && isWhite(c))
                st = St::PiBody;
            else if (!name.empty() && c == '?')
                st = St::PiEnd;
            else
                return;
            break;
        case St::PiBody:
            // Quoted values get their own state, so a question mark inside them does not end the
            // instruction.
            if (c == '"' || c == '\'') {
                quote = char(c);
                st = St::PiValue;
            } else if (c == '?') {
                st = St::PiEnd;
            } else if (!isWhite(c) && !isNameChar(c) && c != '=') {
                return;
            }
            break;
        case St::PiValue:
            if (c == static_cast<unsigned char>(quote))
                st = St::PiBody;
            break;
        case St::PiEnd:
            if (c == '>')
                st = St::Text;
            break;
        }
    }
}

} // namespace agg::svg
