#include <gtest/gtest.h>

#include "unit/vdu/page_fixture.h"
#include "vdu/antialias.h"
#include "vdu/shapes.h"

namespace {

void set_entry(palette_table& p, int i, int r, int g, int b) {
    p[3 * i] = static_cast<std::uint8_t>(r);
    p[3 * i + 1] = static_cast<std::uint8_t>(g);
    p[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// Every entry far from grey except 0 black, 15 white, 7 the only half grey
// and 11 the only three-quarter grey.
palette_table grey_palette() {
    palette_table p{};
    for (int i = 0; i < 256; ++i) set_entry(p, i, 63, 0, 63);
    set_entry(p, 0, 0, 0, 0);
    set_entry(p, 15, 63, 63, 63);
    set_entry(p, 7, 31, 31, 31);
    set_entry(p, 11, 47, 47, 47);
    return p;
}

// 256 different entries: red i mod 64, green 21 times i div 64.
palette_table distinct_palette() {
    palette_table p{};
    for (int i = 0; i < 256; ++i) set_entry(p, i, i & 63, 21 * (i >> 6), 0);
    return p;
}

pixel_set four_neighbours_outside(const pixel_set& shape) {
    pixel_set halo;
    for (auto [x, y] : shape) {
        const std::pair<int, int> n[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (auto q : n) {
            if (q.first >= 0 && q.first < 320 && q.second >= 0 && q.second < 200 && !shape.count(q)) halo.insert(q);
        }
    }
    return halo;
}

pixel_set pixels_of(const scratch_page& page, std::uint8_t colour) {
    pixel_set set;
    for (int i = 0; i < page_bytes; ++i) {
        if (page.bytes[i] == colour) set.insert({i % 320, i / 320});
    }
    return set;
}

TEST(BlendColour, NearestWithTies) {
    struct tie_case {
        const char* name;
        std::array<int, 3> entry3, entry9;
        std::uint8_t expected;
    };
    // Page colour 1 is black, the drawing colour 2 is (20, 20, 20): the mix is (10, 10, 10).
    const tie_case cases[] = {
        {"equally near: the last wins", {11, 10, 10}, {10, 10, 9}, 9},
        {"both exact: the first wins", {10, 10, 10}, {10, 10, 10}, 3},
        {"nearer first entry", {10, 10, 11}, {12, 10, 10}, 3},
    };
    for (const auto& c : cases) {
        palette_table p{};
        for (int i = 0; i < 256; ++i) set_entry(p, i, 63, 63, 63);
        set_entry(p, 1, 0, 0, 0);
        set_entry(p, 2, 20, 20, 20);
        set_entry(p, 3, c.entry3[0], c.entry3[1], c.entry3[2]);
        set_entry(p, 9, c.entry9[0], c.entry9[1], c.entry9[2]);
        scratch_page page;
        page.bytes.assign(page_bytes, 1);
        EXPECT_EQ(blend_colour(5, 5, 2, page.page(), p), c.expected) << c.name;
    }
}

TEST(BlendColour, HalvingDropsTheRemainder) {
    palette_table p = grey_palette();
    // (63 + 0) / 2 = 31: entry 7 exactly, not 32.
    scratch_page page;
    EXPECT_EQ(blend_colour(0, 0, 15, page.page(), p), 7);
}

TEST(BlendColour, OwnColourGivesItsFirstDuplicate) {
    palette_table p = distinct_palette();
    set_entry(p, 5, 40, 41, 42);
    set_entry(p, 12, 40, 41, 42);
    scratch_page page;
    page.bytes.assign(page_bytes, 12);
    EXPECT_EQ(blend_colour(3, 3, 12, page.page(), p), 5);
    EXPECT_EQ(blend_colour(3, 3, 5, page.page(), p), 5);
    page.bytes.assign(page_bytes, 20);
    EXPECT_EQ(blend_colour(3, 3, 20, page.page(), p), 20);
}

TEST(BlendColour, PaletteOneFindsTheVgaDuplicates) {
    // Entry 31 of the VGA default is white again, after entry 15.
    const palette_table& p = builtin_palette(1);
    scratch_page page;
    page.bytes.assign(page_bytes, 31);
    EXPECT_EQ(blend_colour(0, 0, 31, page.page(), p), 15);
}

// Answers found for one palette are kept; they must follow every change of
// the palette given, made in place or by giving another one.
TEST(BlendColour, AnswersFollowThePaletteGiven) {
    palette_table p = grey_palette();
    const palette_table original = p;
    scratch_page page;
    EXPECT_EQ(blend_colour(0, 0, 15, page.page(), p), 7);
    set_entry(p, 7, 63, 0, 63);   // in place: 8 is now the only half grey
    set_entry(p, 8, 31, 31, 31);
    EXPECT_EQ(blend_colour(0, 0, 15, page.page(), p), 8);
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(blend_colour(0, 0, 15, page.page(), original), 7) << turn;
        EXPECT_EQ(blend_colour(0, 0, 15, page.page(), p), 8) << turn;
    }
    // The palette in force, as the tools give it, changed between two lines.
    current_palette = original;
    draw_aa_line(10, 10, 20, 10, 15, page.page(), current_palette);
    EXPECT_EQ(page.at(15, 11), 7);
    current_palette = p;
    page.bytes.assign(page_bytes, 0);
    draw_aa_line(10, 10, 20, 10, 15, page.page(), current_palette);
    EXPECT_EQ(page.at(15, 11), 8);
}

TEST(AaPlot, PointAndFourBlendedNeighbours) {
    palette_table p = grey_palette();
    scratch_page page;
    aa_plot(10, 10, 15, page.page(), p);
    EXPECT_EQ(page.pixels_not(0), (pixel_set{{10, 10}, {11, 10}, {9, 10}, {10, 11}, {10, 9}}));
    EXPECT_EQ(page.at(10, 10), 15);
    for (auto [x, y] : pixel_set{{11, 10}, {9, 10}, {10, 11}, {10, 9}}) EXPECT_EQ(page.at(x, y), 7) << x << "," << y;
}

TEST(AaPlot, HaloBlendedTwiceMovesThreeQuarters) {
    palette_table p = grey_palette();
    scratch_page page;
    aa_plot(10, 10, 15, page.page(), p);
    aa_plot(12, 10, 15, page.page(), p);
    EXPECT_EQ(page.at(11, 10), 11);
    EXPECT_EQ(page.at(13, 10), 7);
}

TEST(AaPlot, NeighboursOffThePageAreSkipped) {
    // The page is exactly 64000 bytes: a read or write beyond it is caught by the sanitizer build.
    palette_table p = grey_palette();
    struct edge_case {
        int x, y;
        pixel_set expected;
    };
    const edge_case cases[] = {
        {0, 0, {{0, 0}, {1, 0}, {0, 1}}},
        {319, 199, {{319, 199}, {318, 199}, {319, 198}}},
        {-1, 5, {{0, 5}}},
        {320, 200, {}},
    };
    for (const auto& c : cases) {
        scratch_page page;
        aa_plot(std::int16_t(c.x), std::int16_t(c.y), 15, page.page(), p);
        EXPECT_EQ(page.pixels_not(0), c.expected) << c.x << "," << c.y;
    }
}

TEST(DrawAaLine, ShortLineAtTheTopEdge) {
    palette_table p = grey_palette();
    scratch_page page;
    draw_aa_line(0, 0, 4, 0, 15, page.page(), p);
    pixel_set white = rectangle_pixels(0, 0, 4, 0);
    pixel_set grey = rectangle_pixels(0, 1, 4, 1);
    grey.insert({5, 0});
    EXPECT_EQ(pixels_of(page, 15), white);
    EXPECT_EQ(pixels_of(page, 7), grey);
    EXPECT_EQ(page.pixels_not(0).size(), white.size() + grey.size());
}

TEST(DrawAaLine, EarlierDuplicateReplacesThePointsBehind) {
    // Each later point blends the one before it with its own colour, which
    // finds the earlier duplicate 4 of white; only the last point stays 15.
    palette_table p = grey_palette();
    set_entry(p, 4, 63, 63, 63);
    scratch_page page;
    draw_aa_line(10, 10, 13, 10, 15, page.page(), p);
    EXPECT_EQ(pixels_of(page, 15), (pixel_set{{13, 10}}));
    EXPECT_EQ(pixels_of(page, 4), (pixel_set{{10, 10}, {11, 10}, {12, 10}}));
}

// With no duplicate of the colour, the shape's points keep it and the halo is
// exactly the four-neighbourhood around the plain shape.
TEST(AaShapes, SameStepsAsThePlainShapesWithAHalo) {
    palette_table p = distinct_palette();
    struct shape_case {
        const char* name;
        void (*plain)(page_handle);
        void (*smooth)(page_handle, const palette_table&);
    };
    const shape_case cases[] = {
        {"line", [](page_handle pg) { draw_line(10, 100, 50, 134, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_line(10, 100, 50, 134, 63, pg, pl); }},
        {"line backwards", [](page_handle pg) { draw_line(50, 20, 3, 17, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_line(50, 20, 3, 17, 63, pg, pl); }},
        {"rect", [](page_handle pg) { draw_rect(30, 40, 5, 10, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_rect(30, 40, 5, 10, 63, pg, pl); }},
        {"circle", [](page_handle pg) { draw_circle(100, 100, 14, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_circle(100, 100, 14, 63, pg, pl); }},
        {"circle off the page", [](page_handle pg) { draw_circle(5, 195, 20, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_circle(5, 195, 20, 63, pg, pl); }},
        {"circle radius 0", [](page_handle pg) { draw_circle(60, 60, 0, 63, pg); },
         [](page_handle pg, const palette_table& pl) { draw_aa_circle(60, 60, 0, 63, pg, pl); }},
    };
    for (const auto& c : cases) {
        scratch_page plain, smooth;
        c.plain(plain.page());
        c.smooth(smooth.page(), p);
        const pixel_set shape = plain.pixels_not(0);
        EXPECT_EQ(pixels_of(smooth, 63), shape) << c.name;
        pixel_set changed = smooth.pixels_not(0);
        for (auto q : shape) changed.erase(q);
        EXPECT_EQ(changed, four_neighbours_outside(shape)) << c.name;
        // Each halo pixel is black mixed one or more times half-way toward red 63.
        for (auto [x, y] : changed) {
            std::uint8_t v = smooth.at(x, y);
            EXPECT_TRUE(v == 31 || v == 47 || v == 55 || v == 59 || v == 61 || v == 62)
                << c.name << " " << x << "," << y << " " << int(v);
        }
    }
}

TEST(DrawAaRect, CornersAreDrawnTwiceAndTheirHalosBlendedAgain) {
    // (5, 10) begins the top side and ends the left side.
    palette_table p = grey_palette();
    scratch_page page;
    draw_aa_rect(5, 10, 9, 14, 15, page.page(), p);
    EXPECT_EQ(page.at(5, 10), 15);
    EXPECT_EQ(page.at(4, 10), 11);   // outside the corner: blended by both plots of (5, 10)
    EXPECT_EQ(page.at(5, 9), 11);
    EXPECT_EQ(page.at(4, 11), 7);    // beside the left side, once
    EXPECT_EQ(page.at(7, 11), 7);    // under the top side, once
    EXPECT_EQ(page.at(6, 11), 11);   // inside the corner: under the top side and beside the left side
}

}  // namespace
