/*
 * Builds preview resource names; for example, 3 gives "Mini_sshot_3".
 */
#include "saver/core/preview_picture.h"

namespace saver {

std::string PreviewResourceName(int n) {
    return "Mini_sshot_" + std::to_string(n);
}

} // namespace saver
