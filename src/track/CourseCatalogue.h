#pragma once
// Every course the game can offer: the built-in ones first, in their own
// order, then the player's own course files (*.toml in a folder the caller
// names, $XDG_DATA_HOME/rainlap/courses/ in the game) in file-name order. A
// player's file that cannot be read, or whose id an earlier course already
// has, is left out with one line on the report stream naming the file (and
// the line, where there is one). No folder, no player's courses: not a fault.
#include "track/Course.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct CatalogueEntry {
    Course course;
    // Where it came from: "built-in NAME.toml", or the player's file's path.
    std::string source;
    bool builtIn = false;
};

class CourseCatalogue {
public:
    CourseCatalogue(const std::filesystem::path& playerFolder, std::ostream& report);

    const std::vector<CatalogueEntry>& Entries() const { return entries; }
    // Null when no course has the id.
    const Course* Find(std::string_view id) const;

private:
    void AddPlayerFile(const std::filesystem::path& file, std::ostream& report);

    std::vector<CatalogueEntry> entries;
};
