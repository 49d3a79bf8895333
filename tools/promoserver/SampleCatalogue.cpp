/*
 * Writes the sample sheets as CSV text, one for each sheet key. SheetCsv starts them all with the
 * same ten-column header, returns early for keys with rows of their own, and otherwise lists
 * SampleGames with some names altered so that they lead to bad media. Row and Cell take care of
 * quoting, so rows meant to be malformed are added as raw text. The media names follow a rule
 * shared with the server, which has to make files under the same names.
 */
#include "SampleCatalogue.h"

namespace promo {

// The two flags cover all four mixes of full and small media, and the comma in "Maze Fox, Deluxe"
// puts Cell's quoting to use. SheetCsv looks for "Crystal Miner" by name, so renaming that game
// changes the strayquote sheet.
const std::vector<SampleGame>& SampleGames() {
    static const std::vector<SampleGame> games = {
        {"Sky Raiders", "com.zorvex.sample.skyraiders", {60, 140, 230}, true, true},
        {"Crystal Miner", "com.zorvex.sample.crystalminer", {150, 80, 220}, true, false},
        {"Tiny Tanks", "com.zorvex.sample.tinytanks", {90, 170, 70}, false, true},
        {"Maze Fox, Deluxe", "com.zorvex.sample.mazefox", {230, 120, 40}, true, false},
        {"Pixel Chef", "com.zorvex.sample.pixelchef", {220, 60, 90}, false, false},
        {"Rocket Golf", "com.zorvex.sample.rocketgolf", {40, 180, 170}, false, false},
    };
    return games;
}

// The server answers 404 for a key that is neither here nor handled by a branch of its own. It
// answers huge, drip and redirect itself, so those never reach SheetCsv.
std::vector<std::string> SheetKeys() {
    return {"catalogue", "dotdot",     "huge",      "drip",       "redirect",
            "truncated", "missingpic", "errorpage", "strayquote", "headeronly",
            "long",      "uhdvideo",   "hugevideo", "latevideo",  "manypictures"};
}

namespace {

// A cell as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break.
std::string Cell(const std::string& text) {
    // Plain text passes unchanged. Otherwise the cell is wrapped and its quotes doubled, so 5"
    // Edition, Gold becomes "5"" Edition, Gold".
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// An empty cell still gets its comma, so a, an empty cell and b give a,,b and the columns stay in
// line.
std::string Row(const std::vector<std::string>& cells) {
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        row += (i ? "," : "") + Cell(cells[i]);
    }
    return row + "\r\n";
}

}  // namespace

std::string SheetCsv(const std::string& key, const std::string& base) {
    std::string media = base + "/media/";
    // Only the video names change, as in skyraiders-full-cut.mp4 or skyraiders-full-page.mp4,
    // which the server makes next to the whole file.
    std::string videoSuffix = key == "truncated" ? "-cut.mp4" : key == "errorpage" ? "-page.mp4" : ".mp4";
    // The server has no route under /missing/, so these addresses answer 404.
    std::string pictureFolder = key == "missingpic" ? base + "/missing/" : media;
    std::string csv = Row({"Name", "Link", "Icon", "Enabled", "Full", "FullIcon", "TimeSmall", "TimeFull",
                           "VideoSmall", "VideoFull"});
    if (key == "headeronly") {
        return csv;
    }
    // These rows leave the full-view and video cells empty: the sheet is about the number of rows,
    // not the media.
    if (key == "long") {
        for (int i = 0; i < 1200; ++i) {
            std::string n = std::to_string(i);
            csv += Row({"Game " + n, "https://play.google.com/store/apps/details?id=com.zorvex.sample.g" + n,
                        media + "g" + n + "-icon.png", "TRUE", "", "", "3", "4", "", ""});
        }
        return csv;
    }
    if (key == "manypictures") {
        for (int i = 0; i < 300; ++i) {
            std::string n = std::to_string(i);
            // Each game gets its own address, so the pictures look different to a client although
            // the server has one picture behind them all. The icon cell leaves out the .png that
            // the server's name ends in; the dotdot row below spells it out.
            csv += Row({"Big Game " + n,
                        "https://play.google.com/store/apps/details?id=com.zorvex.sample.big" + n,
                        media + "big-" + n, "TRUE", "", media + "big-" + n + ".png", "3", "4", "", ""});
        }
        return csv;
    }
    if (key == "uhdvideo" || key == "hugevideo" || key == "latevideo") {
        // One game, whose small and full views both play the one video.
        std::string video = media + key.substr(0, key.size() - 5) + ".mp4";
        csv += Row(
            {"Sky Raiders", "https://play.google.com/store/apps/details?id=com.zorvex.sample.skyraiders",
             media + "skyraiders-icon", "TRUE", "", media + "skyraiders-full.png", "3", "4", video, video});
        return csv;
    }
    // Does not return, so the ordinary games follow the odd row, and a reader that rejects the one
    // can be seen to keep the others.
    if (key == "dotdot") {
        csv += Row({"Escape Artist", "https://play.google.com/store/apps/details?id=../../escape",
                    media + "escape-icon.png", "TRUE", "", media + "escape-full.png", "3", "4",
                    media + "escape-small.mp4", media + "escape-full.mp4"});
    }
    for (const SampleGame& game : SampleGames()) {
        // The part after the last dot: com.zorvex.sample.tinytanks gives tinytanks. The server
        // names its files by the same rule, so both have to change together.
        std::string id = game.package.substr(game.package.rfind('.') + 1);
        // Appended without Row, which would quote these cells into valid CSV. The two lines take
        // the place of the game's ordinary row.
        if (key == "strayquote" && game.name == "Crystal Miner") {
            // Hand-edited sheets: a quote in the middle of a plain cell, then a row whose quoting is broken.
            csv += "Crystal Miner 5\" Edition,https://play.google.com/store/apps/details?id=" + game.package +
                   "," + media + id + "-icon,TRUE,,,3,4,,\r\n";
            csv += "\"Broken\" Row,https://play.google.com/store/apps/details?id=com.zorvex.sample.broken," +
                   media + "broken-icon,TRUE,,,3,4,,\r\n";
            continue;
        }
        // A game without some medium gets an empty cell rather than a shorter row.
        csv += Row({game.name, "https://play.google.com/store/apps/details?id=" + game.package,
                    pictureFolder + id + "-icon", "TRUE", "",
                    game.hasFull ? pictureFolder + id + "-full.png" : "", "3", "4",
                    game.hasVideo ? media + id + "-small" + videoSuffix : "",
                    game.hasFull ? media + id + "-full" + videoSuffix : ""});
    }
    // Disabled in lower case where the other rows say TRUE in capitals, so both the flag and its
    // spelling are put to use.
    csv += Row({"Hidden Game", "https://play.google.com/store/apps/details?id=com.zorvex.sample.hidden",
                media + "hidden-icon.png", "false", "", "", "3", "4", "", ""});
    // A row of empty cells with an enabled game after it: whether that game turns up shows how a
    // reader treats the blank row.
    csv += Row({"", "", "", "", "", "", "", "", "", ""});
    csv += Row({"After The End", "https://play.google.com/store/apps/details?id=com.zorvex.sample.after",
                media + "after-icon.png", "TRUE", "", "", "3", "4", "", ""});
    return csv;
}

}  // namespace promo
