/*
 * Turns the TOML text of a course file into a Course, or into one line of text saying where and
 * why it was refused. ReadCourseFile loads a regular file within a size limit and hands its text
 * to ReadCourseText, which parses it, has CourseReader convert it, passes the result to
 * CheckCourse and sets the digest last. The helpers throw a Refusal at the first fault, and
 * ReadCourseText catches it, so it never leaves this code. CourseReader records a source line
 * beside each piece and placement it stores, which lets a fault found later by index be reported
 * by line.
 */
#include "track/CourseFile.h"

#include "track/CourseCheck.h"
#include "track/SafeTomlText.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Numbers beyond this are no course's: refused before they become floats.
constexpr double kLargestNumber = 1e6;

// Thrown within the reader only, with the line of the fault (0: none).
struct Refusal {
    // Zero makes CourseErrorLine leave the number out, as for a missing key, which has no node to
    // point at.
    int line;
    std::string problem;
};

// CourseReader has a member of the same name that hides this one, so its methods must call it as
// ::LineOf.
int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Never returns, so callers may use a pointer or optional straight after testing it, and Word and
// ReadPiece may end with a call to it instead of a return.
[[noreturn]] void Refuse(const toml::node& node, std::string problem)
{
    throw Refusal{LineOf(node), std::move(problem)};
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// One line whatever the file and its name hold: control characters are written as \xNN.
std::string OneLine(std::string_view text)
{
    std::string line;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; as unsigned they pass through, which leaves UTF-8 names readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
            continue;
        }
        // An escape takes four characters and the terminator, e.g. \x0a for a newline.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        line += escaped;
    }
    return line;
}

// Refuses every key of `table` not in `known`.
void OnlyKnownKeys(const toml::table& table, std::initializer_list<std::string_view> known)
{
    // Stops at the first unknown key in the table's own order, which need not be the order in the
    // file.
    for (const auto& [key, node] : table) {
        bool isKnown = false;
        for (const std::string_view name : known)
            isKnown = isKnown || key.str() == name;
        if (!isKnown)
            Refuse(node, "unknown key " + Quoted(key.str()));
    }
}

// Takes whole and real TOML numbers alike, so 60 and 60.0 read the same. value_exact does not
// convert, so text and booleans end in a refusal.
double Number(const toml::node& node, std::string_view key)
{
    double value = 0.0;
    if (const std::optional<std::int64_t> whole = node.value_exact<std::int64_t>())
        value = static_cast<double>(*whole);
    else if (const std::optional<double> real = node.value_exact<double>())
        value = *real;
    else
        Refuse(node, Quoted(key) + " should be a number");
    // Must be tested apart from the size: a comparison with nan is false, so nan would pass the
    // check below.
    if (!std::isfinite(value))
        Refuse(node, Quoted(key) + " should be a finite number, not inf or nan");
    if (std::fabs(value) > kLargestNumber)
        Refuse(node, Quoted(key) + " is far too large for a course");
    return value;
}

// Narrowing cannot overflow, since Number has already held the value to a magnitude of at most
// 1e6.
float Float(const toml::node& node, std::string_view key) { return static_cast<float>(Number(node, key)); }

// Both bounds are inclusive. A real number is refused even when it has no fraction, so 3.0 is not
// taken for 3.
std::int64_t Whole(const toml::node& node, std::string_view key, std::int64_t least, std::int64_t most)
{
    const std::optional<std::int64_t> value = node.value_exact<std::int64_t>();
    if (!value)
        Refuse(node, Quoted(key) + " should be a whole number");
    if (*value < least || *value > most)
        Refuse(node, Quoted(key) + " should be " + std::to_string(least) + " to " + std::to_string(most));
    return *value;
}

// The reference points into the parsed document and is good only as long as that is. `what` goes
// into the message as it stands, without the quotes a key gets.
const toml::table& Table(const toml::node& node, std::string_view what)
{
    const toml::table* table = node.as_table();
    if (!table)
        Refuse(node, std::string(what) + " should be a table, { ... }");
    return *table;
}

const toml::array& Array(const toml::node& node, std::string_view key)
{
    const toml::array* array = node.as_array();
    if (!array)
        Refuse(node, Quoted(key) + " should be a list, [ ... ]");
    return *array;
}

// A point in the plane, [x, z].
glm::vec2 Point(const toml::node& node, std::string_view key)
{
    const toml::array& pair = Array(node, key);
    if (pair.size() != 2)
        Refuse(node, Quoted(key) + " should be a point, [x, z]");
    // The second number is a z, though it sits in the vector's y; Read moves it to z when it
    // builds the start.
    return glm::vec2(Float(pair[0], key), Float(pair[1], key));
}

// One of `words`, as its index.
int Word(const toml::node& node, std::string_view key, std::initializer_list<std::string_view> words)
{
    // Left empty when the node is not text; then nothing matches, the loop runs to its end, and
    // the refusal can list every choice.
    const std::optional<std::string_view> value = node.value_exact<std::string_view>();
    std::string choices;
    int index = 0;
    for (const std::string_view word : words) {
        if (value && *value == word)
            return index;
        // Builds the list for the message as it goes: for day and night it ends as "day" or
        // "night", quotes included.
        choices += (index == 0 ? "\"" : " or \"") + std::string(word) + "\"";
        ++index;
    }
    Refuse(node, Quoted(key) + " should be " + choices);
}

// The two values of a table that has exactly these two keys.
std::pair<const toml::node&, const toml::node&> BothKeys(const toml::node& node, std::string_view what,
                                                         std::string_view first, std::string_view second,
                                                         std::string_view example)
{
    const toml::table& table = Table(node, what);
    // Runs before the test for missing keys, so a misspelt key is named itself rather than
    // reported as the absence of the right one.
    OnlyKnownKeys(table, {first, second});
    const toml::node* one = table.get(first);
    const toml::node* other = table.get(second);
    if (!one || !other)
        Refuse(table, std::string(what) + " needs " + Quoted(first) + " and " + Quoted(second) + ", e.g. " +
                          std::string(example));
    return {*one, *other};
}

// A repeated placement: `count` places `every` apart from `from` on, all three required.
struct Run {
    double from;
    double every;
    std::int64_t count;
};

// Does not look for unknown keys: the tables that hold a run allow different ones, so each caller
// checks its own. The count is at least 1, so a run is never empty.
Run ReadRun(const toml::table& table, std::string_view countKey, std::int64_t most)
{
    const toml::node* from = table.get("from");
    const toml::node* every = table.get("every");
    const toml::node* count = table.get(countKey);
    if (!from || !every || !count)
        Refuse(table, "a run needs 'from', 'every' and " + Quoted(countKey));
    // Braces evaluate from left to right, so with several bad values the first of from, every and
    // count is the one reported.
    const Run run{Number(*from, "from"), Number(*every, "every"), Whole(*count, countKey, 1, most)};
    if (!(run.every > 0.0))
        Refuse(*every, "'every' should be above 0");
    return run;
}

// Multiplies from the start in double rather than adding step by step, so rounding does not build
// up along a long run. With from = 10 and every = 2.5, place 3 is 17.5.
float RunPlace(const Run& run, std::int64_t i)
{
    return static_cast<float>(run.from + static_cast<double>(i) * run.every);
}

// Reads a course's values and keeps the line of every piece and placement,
// so that the check's faults can name them.
class CourseReader {
public:
    // Keeps a reference, so the table must outlive the reader.
    explicit CourseReader(const toml::table& root) : root(root) {}

    Course Read();
    // Meant for after Read, which fills the lines it looks up.
    int LineOf(const CourseFault& fault) const;

private:
    const toml::node& Required(std::string_view key) const;
    void ReadPieces(const toml::node& node);
    CoursePiece ReadPiece(const toml::table& table);
    void ReadCoins(const toml::node& node);
    void ReadRings(const toml::node& node);
    void ReadStreetLights(const toml::node& node);
    int KeyLine(std::string_view key) const;

    const toml::table& root;
    Course course;
    // Each runs in step with its list in `course`: whatever adds a piece, coin, ring or light must
    // add its line too, or faults would be reported at the wrong place.
    std::vector<int> pieceLines, coinLines, ringLines, lightLines;
};

const toml::node& CourseReader::Required(std::string_view key) const
{
    const toml::node* node = root.get(key);
    if (!node)
        throw Refusal{0, "the course has no " + Quoted(key)};
    return *node;
}

// Gives 0 when the key is absent, so the message then carries no line number.
int CourseReader::KeyLine(std::string_view key) const
{
    const toml::node* node = root.get(key);
    return node ? ::LineOf(*node) : 0;
}

// To be called once per reader, as the lists are appended to and not cleared. Optional keys that
// are absent leave the Course's own defaults in place.
Course CourseReader::Read()
{
    // Comes first so that a misspelt required key is reported as unknown, with its line, instead
    // of as missing without one.
    OnlyKnownKeys(
        root, {"id", "name", "start", "ground", "time", "finish_arch", "pieces", "coins", "rings", "street_lights"});
    const auto text = [](const toml::node& node, std::string_view key) {
        const std::optional<std::string> value = node.value_exact<std::string>();
        if (!value)
            Refuse(node, Quoted(key) + " should be text in quotes");
        return *value;
    };
    course.id = text(Required("id"), "id");
    course.name = text(Required("name"), "name");
    const glm::vec2 start = Point(Required("start"), "start");
    course.start = glm::vec3(start.x, 0.0f, start.y);
    // The word's index is cast straight to Ground, so these words must stay in the order of that
    // enum's values.
    if (const toml::node* ground = root.get("ground"))
        course.ground = static_cast<Ground>(Word(*ground, "ground", {"meadow", "grass", "dirt"}));
    if (const toml::node* time = root.get("time"))
        course.startsAtNight = Word(*time, "time", {"day", "night"}) == 1;
    if (const toml::node* arch = root.get("finish_arch")) {
        const std::optional<bool> stands = arch->value_exact<bool>();
        if (!stands)
            Refuse(*arch, "'finish_arch' should be true or false");
        course.finishArch = *stands;
    }
    ReadPieces(Required("pieces"));
    if (const toml::node* coins = root.get("coins"))
        ReadCoins(*coins);
    if (const toml::node* rings = root.get("rings"))
        ReadRings(*rings);
    if (const toml::node* lights = root.get("street_lights"))
        ReadStreetLights(*lights);
    return course;
}

void CourseReader::ReadPieces(const toml::node& node)
{
    const toml::array& pieces = Array(node, "pieces");
    for (const toml::node& element : pieces) {
        // Tested before the piece is read, so a list that is too long is refused at its first
        // surplus element, whatever that holds.
        if (course.pieces.size() == Course::kMostPieces)
            Refuse(element, "a course has at most " + std::to_string(Course::kMostPieces) + " pieces");
        course.pieces.push_back(ReadPiece(Table(element, "a piece")));
        pieceLines.push_back(::LineOf(element));
    }
}

CoursePiece CourseReader::ReadPiece(const toml::table& table)
{
    // Refuses an empty table as well as one with two kinds of piece, and makes begin() below safe
    // to dereference.
    if (table.size() != 1)
        Refuse(table, "a piece should be one of line, curve, arc or close, e.g. { line = 60 }");
    const auto only = table.begin();
    const toml::key& key = only->first;
    const toml::node& node = only->second;
    if (key == "line")
        return CoursePiece::Line(Float(node, "line"));
    if (key == "curve") {
        const auto [handle, to] = BothKeys(node, "a curve", "handle", "to", "{ handle = 30, to = [80, -160] }");
        return CoursePiece::Curve(Float(handle, "handle"), Point(to, "to"));
    }
    if (key == "arc") {
        const auto [radius, degrees] = BothKeys(node, "an arc", "radius", "degrees", "{ radius = 60, degrees = 120 }");
        // Whole degrees only, short of a full turn either way; the sign is passed on to Arc.
        return CoursePiece::Arc(Float(radius, "radius"), static_cast<int>(Whole(degrees, "degrees", -359, 359)));
    }
    if (key == "close") {
        // Compares optionals, so `close = false` and a value that is no boolean, which gives an
        // empty optional, are both refused.
        if (node.value_exact<bool>() != std::optional<bool>(true))
            Refuse(node, "'close' should be true");
        return CoursePiece::Close();
    }
    Refuse(node, "unknown key " + Quoted(key.str()) + ": a piece is a line, curve, arc or close");
}

void CourseReader::ReadCoins(const toml::node& node)
{
    for (const toml::node& element : Array(node, "coins")) {
        const toml::table& group = Table(element, "a coin or run of coins");
        OnlyKnownKeys(group, {"at", "from", "every", "count", "offset", "offsets", "height"});
        const toml::node* offset = group.get("offset");
        const toml::node* offsets = group.get("offsets");
        if (offset && offsets)
            Refuse(group, "give either 'offset' or 'offsets', not both");
        // Starts with one offset, the given one or 0, so that single coins and runs without
        // 'offsets' go the same way as the rest.
        std::vector<float> across{offset ? Float(*offset, "offset") : 0.0f};
        if (offsets) {
            const toml::array& list = Array(*offsets, "offsets");
            // An empty list must not get through: `add` takes a remainder by the number of
            // offsets.
            if (list.empty() || list.size() > Course::kMostCoins)
                Refuse(*offsets, "'offsets' should list 1 to " + std::to_string(Course::kMostCoins) + " offsets");
            across.clear();
            for (const toml::node& value : list)
                across.push_back(Float(value, "offsets"));
        }
        const float height = group.get("height") ? Float(*group.get("height"), "height") : 1.0f;
        // Offsets repeat along a run: with [-2, 0, 2], coins 0 to 4 get -2, 0, 2, -2, 0. The limit
        // is tested here for each coin because it covers all groups together.
        const auto add = [&](float distance, size_t i) {
            if (course.coins.size() == Course::kMostCoins)
                Refuse(group, "a course has at most " + std::to_string(Course::kMostCoins) + " coins");
            course.coins.emplace_back(distance, height, across[i % across.size()]);
            coinLines.push_back(::LineOf(element));
        };
        // The presence of 'at' decides that this is one coin; keys of a run beside it are refused
        // rather than ignored.
        if (const toml::node* at = group.get("at")) {
            if (group.get("from") || group.get("every") || group.get("count"))
                Refuse(group, "a coin is either one, 'at', or a run, 'from', 'every' and 'count'");
            if (offsets)
                Refuse(*offsets, "'offsets' is for a run of coins; one coin has an 'offset'");
            add(Float(*at, "at"), 0);
            continue;
        }
        // Bounds this run alone, which keeps the loop short; several runs can still exceed the
        // limit together, and `add` catches that.
        const Run run = ReadRun(group, "count", static_cast<std::int64_t>(Course::kMostCoins));
        for (std::int64_t i = 0; i < run.count; ++i)
            add(RunPlace(run, i), static_cast<size_t>(i));
    }
}

void CourseReader::ReadRings(const toml::node& node)
{
    // Rings come either as one table, a single run, or as a list of distances.
    if (const toml::table* run = node.as_table()) {
        OnlyKnownKeys(*run, {"from", "every", "count"});
        // The one run is all the rings there are, so this bound on its count is enough and the
        // loop needs no test of its own.
        const Run rings = ReadRun(*run, "count", static_cast<std::int64_t>(Course::kMostRings));
        for (std::int64_t i = 0; i < rings.count; ++i) {
            course.rings.push_back(RunPlace(rings, i));
            // All rings of a run share the line of its table.
            ringLines.push_back(::LineOf(node));
        }
        return;
    }
    const toml::array* list = node.as_array();
    if (!list)
        Refuse(node, "'rings' should be a list of distances, or a run { from = ..., every = ..., count = ... }");
    for (const toml::node& ring : *list) {
        if (course.rings.size() == Course::kMostRings)
            Refuse(ring, "a course has at most " + std::to_string(Course::kMostRings) + " rings");
        course.rings.push_back(Float(ring, "rings"));
        ringLines.push_back(::LineOf(ring));
    }
}

void CourseReader::ReadStreetLights(const toml::node& node)
{
    for (const toml::node& element : Array(node, "street_lights")) {
        const toml::table& entry = Table(element, "a street light or run of pairs");
        const auto add = [&](float distance, StreetLightSide side) {
            if (course.streetLights.size() == Course::kMostStreetLights)
                Refuse(element, "a course has at most " + std::to_string(Course::kMostStreetLights) +
                                    " street lights: the game lights no more lamps");
            course.streetLights.push_back(StreetLightPlace{distance, side});
            lightLines.push_back(::LineOf(element));
        };
        if (const toml::node* at = entry.get("at")) {
            // The two forms share no key, so which keys are known can be settled only once 'at'
            // has been looked for.
            OnlyKnownKeys(entry, {"at", "side"});
            const toml::node* side = entry.get("side");
            if (!side)
                Refuse(entry, "a street light needs a 'side', \"left\" or \"right\"");
            add(Float(*at, "at"),
                Word(*side, "side", {"left", "right"}) == 0 ? StreetLightSide::Left : StreetLightSide::Right);
            continue;
        }
        OnlyKnownKeys(entry, {"pairs", "from", "every", "stagger"});
        if (!entry.get("pairs"))
            Refuse(entry, "a street light is either one, 'at' and 'side', or a run of 'pairs'");
        // Halved because each pair adds two lights. `add` still counts the lights of all entries
        // together.
        const Run pairs = ReadRun(entry, "pairs", static_cast<std::int64_t>(Course::kMostStreetLights / 2));
        const float stagger = entry.get("stagger") ? Float(*entry.get("stagger"), "stagger") : 0.0f;
        // Each pair the right-hand light first, `stagger` further on, then the left-hand one.
        for (std::int64_t i = 0; i < pairs.count; ++i) {
            // With from = 20, every = 40 and stagger = 10, two pairs are added as right 30, left
            // 20, right 70, left 60.
            const float left = RunPlace(pairs, i);
            add(left + stagger, StreetLightSide::Right);
            add(left, StreetLightSide::Left);
        }
    }
}

// Turns the place and index of a fault into a source line. An index past the recorded lines falls
// back to the line of the whole list.
int CourseReader::LineOf(const CourseFault& fault) const
{
    const auto at = [&fault](const std::vector<int>& lines, int whole) {
        return fault.index < lines.size() ? lines[fault.index] : whole;
    };
    switch (fault.place) {
    case CourseFault::Place::Id: return KeyLine("id");
    case CourseFault::Place::Name: return KeyLine("name");
    case CourseFault::Place::Start: return KeyLine("start");
    case CourseFault::Place::Piece: return at(pieceLines, KeyLine("pieces"));
    case CourseFault::Place::Coin: return at(coinLines, KeyLine("coins"));
    case CourseFault::Place::Ring: return at(ringLines, KeyLine("rings"));
    case CourseFault::Place::StreetLight: return at(lightLines, KeyLine("street_lights"));
    // A fault of the course as a whole has no element of its own, so it is shown where the pieces
    // begin.
    case CourseFault::Place::Course: return KeyLine("pieces");
    }
    return 0;
}

} // namespace

// Gives "name:12: problem", or "name: problem" when the line is 0. The joined text goes through
// OneLine, so a control character in the name or in a quoted key cannot break the line.
std::string CourseErrorLine(std::string_view fileName, int line, std::string_view problem)
{
    return OneLine(std::string(fileName) + (line > 0 ? ":" + std::to_string(line) : "") + ": " + std::string(problem));
}

// The result holds either a course and an empty message, or no course and the message.
CourseReading ReadCourseText(std::string_view text, std::string_view fileName)
{
    // Tested before parsing, so the parser never gets an oversized text.
    if (text.size() > kLargestCourseFile)
        return {std::nullopt, CourseErrorLine(fileName, 0, "is larger than a course file may be (256 KiB)")};
    toml::table root;
    try {
        root = toml::parse(SafeTomlText(text), fileName);
    } catch (const toml::parse_error& error) {
        return {std::nullopt,
                CourseErrorLine(fileName, static_cast<int>(error.source().begin.line), error.description())};
    }
    // Declared outside the try block because its recorded lines are still needed after reading, to
    // place the faults of CheckCourse.
    CourseReader reader(root);
    Course course;
    try {
        course = reader.Read();
    } catch (const Refusal& refusal) {
        return {std::nullopt, CourseErrorLine(fileName, refusal.line, refusal.problem)};
    }
    if (const std::optional<CourseFault> fault = CheckCourse(course)) {
        std::string problem = fault->problem;
        // The second piece is known by index too, so a made-up fault at that index is passed to
        // LineOf to get its line.
        if (fault->nearPiece)
            problem +=
                " (by the piece at line " +
                std::to_string(reader.LineOf(CourseFault{CourseFault::Place::Piece, *fault->nearPiece, "", {}})) + ")";
        return {std::nullopt, CourseErrorLine(fileName, reader.LineOf(*fault), problem)};
    }
    // Taken only once the values have passed the check, so a refused course never gets this far.
    course.digest = CourseDigest(course);
    return {std::move(course), ""};
}

CourseReading ReadCourseFile(const fs::path& file)
{
    const std::string name = file.string();
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // Tested before `error`, which status can set for a missing file too; the other way round,
    // that file would get the general message.
    if (status.type() == fs::file_type::not_found)
        return {std::nullopt, CourseErrorLine(name, 0, "no such file")};
    if (error)
        return {std::nullopt, CourseErrorLine(name, 0, "cannot be read (" + error.message() + ")")};
    if (status.type() == fs::file_type::directory)
        return {std::nullopt, CourseErrorLine(name, 0, "is a folder, not a course file")};
    // Anything else (a FIFO, a device) could hold the reader up, or never end.
    if (status.type() != fs::file_type::regular)
        return {std::nullopt, CourseErrorLine(name, 0, "is not a regular file")};
    // Binary, so that line endings are not translated and the bytes counted are those of the file.
    std::ifstream in(file, std::ios::binary);
    // One byte more than allowed: a larger file fills it and is then refused by the size test in
    // ReadCourseText, without being read to its end.
    std::string text(kLargestCourseFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with both eof and fail set, which is the normal
    // case. Failure without eof means the file did not open or could not be read.
    if (in.bad() || (!in && !in.eof()))
        return {std::nullopt, CourseErrorLine(name, 0, "cannot be read")};
    // Cuts off the unused zero bytes: a file of 300 bytes leaves a text of 300.
    text.resize(static_cast<size_t>(in.gcount()));
    return ReadCourseText(text, name);
}
