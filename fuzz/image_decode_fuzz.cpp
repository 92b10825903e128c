// Fuzz target: the image decoders, on any bytes, both into a picture of its
// own size and straight into an image bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DecodedImage image;
    static std::vector<uint8_t> bits(size_t(IMAGE_STRIDE) * IMAGE_HEIGHT);
    std::string reason;
    if (DecodeImage(data, size, &image, &reason)) {
        // A decoded picture must be one the limits allow, with every pixel.
        if (!ImageSizeAcceptable(image.width, image.height) ||
            image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) {
            abort();
        }
    } else if (image.width != 0 || !image.rgb.empty()) {
        abort();  // a failure leaves the picture empty
    }
    ClearImage(&image);
    DecodeImageDirect(data, size, bits.data(), &reason);
    return 0;
}
