// Every content file the game can ask for, by kind, with every numbered name expanded over the
// numbers the screens really use. The content generator checks that it writes each of them and the
// content test that each loads; screens name files directly and do not go through this list.
#pragma once

#include <string>
#include <vector>

namespace content {

// PNG pictures, including the skeleton atlas pages and the particle textures.
const std::vector<std::string>& pictures();
// Particle descriptions (XML property lists).
const std::vector<std::string>& particles();
// Skeleton JSON files and their text atlases, in pairs: "Character_1.json", "Character_1.atlas",
// ...
const std::vector<std::string>& skeletons();
// MP3 sound effects, voice clips and the background music.
const std::vector<std::string>& sounds();

// The textures that particle descriptions name (a subset of pictures()).
const std::vector<std::string>& particleTextures();
// The atlas page pictures that the skeleton atlases name (a subset of pictures()).
const std::vector<std::string>& atlasPages();

// All of the above, each name once.
std::vector<std::string> all();

}  // namespace content
