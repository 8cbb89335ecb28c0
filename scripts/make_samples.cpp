// Writes the bundled sample track and element: railkit-make-samples OUTPUT_FOLDER
#include <iostream>
#include <string>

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
    const auto t = railkit::track::WriteTrackFile(folder + "Sample Coaster.nltrack", track);
    const auto e = railkit::element::WriteElementFile(folder + "Sample Element.nlelem", element);
    for (const auto* result : {&t, &e}) {
        if (!*result) {
            std::cerr << result->Status.Error << "\n";
            return 1;
        }
        std::cout << "wrote " << result->Path << "\n";
    }
    return 0;
}
