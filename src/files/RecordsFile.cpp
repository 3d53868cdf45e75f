/*
 * Converts records to and from TOML text: reading fills a Records that starts at its defaults,
 * field by field through TomlFields, and writing hands the finished text to the PlayerFile. Keys,
 * ranges and time format must agree in both directions, or the game's own file is reported when
 * next read.
 */
#include "files/RecordsFile.h"

#include "files/TomlFields.h"

#include <ctime>
#include <limits>
#include <sstream>

Records RecordsFile::Read()
{
    const std::optional<std::string> text = file.Read();
    return text ? FromText(*text, file) : Records{};
}

bool RecordsFile::Write(const Records& records)
{
    return file.Save(ToText(records));
}

Records RecordsFile::FromText(std::string_view text, PlayerFile& file)
{
    Records records;
    TomlFields fields(text, file);
    fields.Int("best_score", 0, kMostCoins, records.bestScore);
    fields.Int("laps_finished", std::int64_t{0}, std::numeric_limits<std::int64_t>::max(), records.lapsFinished);
    fields.Time("best_made_at", records.bestMadeAt);
    fields.ReportUnknown({"best_score", "laps_finished", "best_made_at"});
    return records;
}

std::string RecordsFile::ToText(const Records& records)
{
    std::ostringstream text;
    text << "# Rainlap's records, kept by the game. Delete this file to start afresh.\n";
    // kNoBest is -1, below the least score FromText accepts, so the key is left out instead.
    if (records.bestScore != Records::kNoBest)
        text << "best_score = " << records.bestScore << '\n';
    text << "laps_finished = " << records.lapsFinished << '\n';
    if (records.bestMadeAt != 0) {
        const std::time_t when = static_cast<std::time_t>(records.bestMadeAt);
        std::tm utc{};
        // Broken down as UTC to match the Z, which TomlFields::Time needs as the offset.
        gmtime_r(&when, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        text << "best_made_at = " << stamp << '\n';
    }
    return text.str();
}
