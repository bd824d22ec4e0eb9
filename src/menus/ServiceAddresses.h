#pragma once
// The addresses of the online services the menus ask, as the host's options give them: handed from
// the host to AppDelegate, on to the scene and into every level map it makes. Empty: the service is
// not offered (no button, no request).

#include <string>

struct ServiceAddresses {
    std::string timeServer; ///< base address of the time service the daily bonus asks
    std::string devServer;  ///< base address of the development server the level fetch asks
};
