// The sample server's made-up games and the sheets it serves: the plain catalogue and the hostile variants
// the tests try the game against, chosen by the sheet key.
#pragma once

#include <string>
#include <vector>

#include "MediaMaker.h"

namespace promo {

struct SampleGame {
    std::string name;
    std::string package;
    Colour colour;
    bool hasFull;   // a full-screen picture and video
    bool hasVideo;  // a small video
};

const std::vector<SampleGame>& SampleGames();

// The sheet keys the server knows, and what each serves:
//   "catalogue"  the plain sample;       "dotdot"  one row whose package id climbs out of the folder;
//   "huge"       a 50 MB body;           "drip"    a byte every half second;
//   "redirect"   a 302 to "catalogue";   "truncated" videos cut short;
//   "missingpic" pictures that are 404;  "errorpage" videos that are an HTML page served as 200;
//   "strayquote" a quote inside a plain cell and a row whose quoting is broken;
//   "headeronly" the header and no game; "long" 1200 games, more than a sheet may hold;
//   "webpage"    (main.cpp) a sign-in page sent as 200;
//   "uhdvideo", "hugevideo", "latevideo": one game whose video is 3840x2160, 8000x8000, or starts at 100 s
//   (made when first asked for: large ones take seconds);
//   "manypictures" 300 games, each with its own address for the same 2048 x 2048 icon and full picture.
std::vector<std::string> SheetKeys();

// The CSV of a sheet key, with media addresses under `base` (http://127.0.0.1:PORT).
std::string SheetCsv(const std::string& key, const std::string& base);

}  // namespace promo
