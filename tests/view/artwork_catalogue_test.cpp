// SPDX-License-Identifier: MIT
// The artwork catalogue agrees with the pictures' list that both front ends
// embed, and each natural size with the size its SVG file declares.
#include "view/artwork_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits the comma-separated list and keeps its order. Names are not trimmed, so a space after a
// comma would become part of the name.
std::vector<std::string> pictureList()
{
    std::vector<std::string> names;
    std::stringstream list(ICHIJI_PICTURES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

TEST(ArtworkCatalogue, NamesThePicturesOfTheListInItsOrder)
{
    const std::vector<std::string> names = pictureList();
    // The catalogue has one more entry, the empty one at index 0, so list name i belongs to entry
    // i + 1. A size mismatch ends the test before the loop can index past the end.
    ASSERT_EQ(names.size() + 1, view::kPictureArt.size());
    EXPECT_TRUE(view::kPictureArt[0].name.empty());  // Picture::None
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(view::kPictureArt[i + 1].name, names[i]);
}

#ifdef ICHIJI_ASSETS_DIR
TEST(ArtworkCatalogue, SizesAreTheSizesTheSvgFilesDeclare)
{
    // Matches only whole numbers directly inside the quotes, with width before height in the same
    // tag; "24px" would not match. The `\s` keeps `stroke-width` from being taken for the width.
    const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    for (std::size_t i = 1; i < view::kPictureArt.size(); ++i) {
        const view::PictureArt& art = view::kPictureArt[i];
        std::ifstream file(std::string(ICHIJI_ASSETS_DIR) + "/" + std::string(art.name) + ".svg");
        ASSERT_TRUE(file) << art.name;
        std::stringstream text;
        text << file.rdbuf();
        // The match results point into this string, so it has to outlive them.
        const std::string svg = text.str();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, size)) << art.name;
        EXPECT_EQ(std::stoi(m[1]), art.width) << art.name;
        EXPECT_EQ(std::stoi(m[2]), art.height) << art.name;
    }
}
#endif

}  // namespace
