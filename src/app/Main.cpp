// runewake: the game. The command line is checked first; nothing is opened or written before
// it has been accepted.
#include "app/Application.hpp"
#include "app/Options.hpp"

#include <variant>

int main(int argc, char** argv) {
    const rw::app::ParsedOptions parsed = rw::app::ParseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return rw::app::RunApplication(std::get<rw::app::Options>(parsed));
}
