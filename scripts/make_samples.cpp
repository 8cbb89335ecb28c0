// Writes the bundled sample track and element: railkit-make-samples OUTPUT_FOLDER
#include <iostream>
#include <string>
#include <utility>

#include "element/element_io.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: railkit-make-samples OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    auto track = railkit::testing::MakeSampleTrack();
    auto element = railkit::testing::MakeSampleElement();
    const std::string trackPath = folder + "Sample Coaster.nltrack";
    const std::string elementPath = folder + "Sample Element.nlelem";
    const railkit::common::Status t = railkit::track::WriteTrackFile(trackPath, track);
    const railkit::common::Status e = railkit::element::WriteElementFile(elementPath, element);
    for (const auto& [result, path] : {std::pair{&t, &trackPath}, std::pair{&e, &elementPath}}) {
        if (!*result) {
            std::cerr << result->Message << "\n";
            return 1;
        }
        std::cout << "wrote " << *path << "\n";
    }
    return 0;
}
