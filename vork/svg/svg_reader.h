// The SVG reader: a small XML scanner of its own, the path-data grammar, presentation attributes,
// transforms and colours, read into a path renderer (vertex store plus one attribute record per
// path). No GUI toolkit.
#pragma once

#include <agg_color_rgba.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace agg::svg {

/// Every failure of the reader. The message is formatted like printf and cut to 4095 characters.
class exception : public std::exception
{
public:
    explicit exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

/// Drawing attributes of one path (and the element type of the attribute stack).
struct path_attributes
{
    unsigned index = 0; ///< first vertex of the path in the store
    rgba8 fill_color { 0, 0, 0, 255 };
    rgba8 stroke_color { 0, 0, 0, 255 };
    bool fill_flag = true;
    bool stroke_flag = false;
    bool even_odd_flag = false;
    int line_join = 0; ///< miter 0, round 2, bevel 3
    int line_cap = 0; ///< butt 0, square 1, round 2
    double miter_limit = 4.0;
    double stroke_width = 1.0;
    trans_affine transform;
};

/// Splits path data and point lists into (command, number) tokens.
class path_tokenizer
{
public:
    /// The text is not copied; it must outlive the reading. Null reads as no token.
    void set_path_str(const char* text);
    /// Reads the next token; false at the end. Throws on a character of no class.
    bool next();
    /// Reads the next argument of command `cmd`; throws when there is none or the command changed.
    double next(char cmd);
    char last_command() const { return last_command_; }
    void set_last_command(char cmd) { last_command_ = cmd; }
    double last_number() const { return last_number_; }

private:
    const char* text_ = nullptr;
    double last_number_ = 0.0;
    char last_command_ = 0;
};

/// The vertex store, the attribute list and the attribute stack of one picture.
class path_renderer
{
public:
    void remove_all();

    void begin_path();
    /// Throws when no path was begun.
    void end_path();
    void push_attr();
    /// Throws on an empty stack.
    void pop_attr();
    /// The top of the stack; throws on an empty stack.
    path_attributes& cur_attr();

    void move_to(double x, double y, bool rel = false);
    void line_to(double x, double y, bool rel = false);
    void hline_to(double x, bool rel = false);
    void vline_to(double y, bool rel = false);
    void curve3(double x1, double y1, double x, double y, bool rel = false);
    void curve3(double x, double y, bool rel = false);
    void curve4(double x1, double y1, double x2, double y2, double x, double y, bool rel = false);
    void curve4(double x2, double y2, double x, double y, bool rel = false);
    void arc(double rx, double ry, double angleDegrees, bool largeArc, bool sweep, double x, double y,
             bool rel = false);
    void close_subpath();
    /// Snaps the end of the subpath that starts at the current subpath start onto its start.
    void snap_subpath();
    /// Ends the store with a stop vertex (unless it already ends with one).
    void end_store();

    void fill(const rgba8& colour);
    void fill_none();
    void stroke(const rgba8& colour);
    void stroke_none();
    void even_odd(bool on);
    void stroke_width(double width);
    void line_join(int join);
    void line_cap(int cap);
    void miter_limit(double limit);
    void fill_opacity(double opacity);
    void stroke_opacity(double opacity);
    /// Maps points by `t` first, then by the current transform.
    void transform(const trans_affine& t);

    path_storage& storage() { return storage_; }
    const path_storage& storage() const { return storage_; }
    const std::vector<path_attributes>& attributes() const { return attributes_; }
    std::size_t stack_depth() const { return stack_.size(); }

    /// Box of every drawing vertex of every path, each mapped by its path's transform. With no vertex
    /// the box is (1, 1, 0, 0).
    void bounding_rect(double& x1, double& y1, double& x2, double& y2) const;

private:
    path_storage storage_;
    std::vector<path_attributes> attributes_;
    std::vector<path_attributes> stack_;
    unsigned subpath_start_ = 0;
};

/// Reads one document into a path renderer.
class parser
{
public:
    explicit parser(path_renderer& renderer);
    /// Reads `text`. A UTF-8 byte-order mark is skipped; any other byte but white space before the
    /// first "<" throws. Markup the scanner does not accept ends reading without an error; errors of
    /// the reader throw agg::svg::exception and leave what was read before.
    void parse(std::string_view text);
    /// The frame read from the "svg" element's viewBox: x, y, width, height (all 0 when none).
    const double* frame() const { return frame_; }

    /// Reads path data into the current path (used by the "d" attribute and by inline icons).
    static void parse_path(path_renderer& renderer, path_tokenizer& tokenizer, const char* data);

    struct Attribute
    {
        std::string name;
        std::string value;
    };
    void start_element(const std::string& name, const std::vector<Attribute>& attributes);
    void end_element(const std::string& name);

private:
    bool parse_attr(const std::string& name, const std::string& value);
    void parse_style(const std::string& text);
    void parse_transform(const std::string& text);
    void parse_shape(const std::string& name, const std::vector<Attribute>& attributes);
    void parse_view_box(const std::string& text);

    path_renderer& renderer_;
    path_tokenizer tokenizer_;
    bool in_path_ = false;
    double frame_[4] { 0, 0, 0, 0 };
};

/// The colour of an SVG colour value ("#rrggbb" or a lower-case keyword); throws when unknown.
rgba8 parse_color(const char* text);
/// Leading blanks skipped, then the longest prefix that reads as a C number (0 when none).
double parse_double(const char* text);

} // namespace agg::svg
