/*
 * Builds a promotion from a video or a decodable image and hands it to the callback before Parse
 * returns, with null for anything else.
 */
#include "game/services/lurvan/content/CrossPromoDataParser.h"

#include "game/services/lurvan/core/Logger.h"

namespace lurvan {

void CrossPromoDataParser::Parse(const ContentAsset& asset, const Callback& onParsed) {
    if (!onParsed) return;
    if (asset.Type == ContentType::Video) {
        onParsed(std::make_shared<CrossPromoData>(asset));
        return;
    }
    if (asset.Type == ContentType::Image) {
        std::optional<engine::Image> image;
        if (asset.Bytes) image = engine::Image::Decode(*asset.Bytes);
        if (!image) {
            Logger::Error("Couldn't extract a texture from asset");
            onParsed(nullptr);
            return;
        }
        // Made only after the decode succeeds, because the constructor can reset the stored
        // counters and a broken image should leave them untouched.
        auto data = std::make_shared<CrossPromoData>(asset);
        data->StaticFrame = std::make_shared<engine::Image>(std::move(*image));
        onParsed(std::move(data));
        return;
    }
    onParsed(nullptr);
}

}  // namespace lurvan
