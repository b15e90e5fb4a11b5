/*
 * Keeps copies of textures already scaled to the size they are drawn at, so that scaling is done
 * once and not on each draw. Get finds or makes a copy and marks it used, and EndFrame turns those
 * marks into times and frees copies left unused too long. The byte count has to follow each
 * insertion and removal in the map. Copies are found by the source's address, so Forget must be
 * called before that address can belong to another texture.
 */
#include "platform/render/PrescaledTextures.h"

namespace ws {

// If no copy can be made the source itself is returned, so the caller can still draw. Nothing is
// remembered then, and the next call tries again.
SDL_Texture* PrescaledTextures::Get(SDL_Texture* source, int width, int height) {
    const Key key{source, width, height};
    if (const auto found = copies.find(key); found != copies.end()) {
        found->second.usedThisFrame = true;
        return found->second.texture;
    }
    SDL_Texture* copy = Make(source, width, height);
    if (!copy)
        return source;
    // The 0 is never compared: the used mark makes EndFrame store the real time first.
    copies.emplace(key, Copy{copy, 0, true});
    // Counted at four bytes a pixel, so 200 x 100 adds 80,000; removals subtract the same sum.
    bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return copy;
}

// Drawn by the renderer itself, onto a texture of that size: the same
// scaling as a scaled copy onto the screen, without the blending.
SDL_Texture* PrescaledTextures::Make(SDL_Texture* source, int width, int height) {
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy)
        return nullptr;
    // The target and the source's settings are saved because the drawing below changes them, and
    // they are put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    bool made = SDL_SetRenderTarget(renderer, copy) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // Unblended and untinted, the pixels go over as they are, alpha included; otherwise the
        // source's settings would be baked into the copy.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        made = SDL_RenderCopy(renderer, source, nullptr, nullptr) == 0;
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
        SDL_SetRenderTarget(renderer, previous);
    }
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, blend);
    return copy;
}

// Unlike Forget, this leaves the texture alive: the cache lets go of it, and whoever holds the
// pointer from Get must destroy it.
void PrescaledTextures::Take(SDL_Texture* source, int width, int height) {
    if (copies.erase(Key{source, width, height}) != 0)
        bytes -= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void PrescaledTextures::Forget(SDL_Texture* source) {
    // Keys sort by source first, so {source, 0, 0} comes before all its sizes and they follow one
    // another.
    for (auto it = copies.lower_bound(Key{source, 0, 0});
         it != copies.end() && std::get<0>(it->first) == source;) {
        bytes -= static_cast<std::size_t>(std::get<1>(it->first)) *
                 static_cast<std::size_t>(std::get<2>(it->first)) * 4;
        SDL_DestroyTexture(it->second.texture);
        it = copies.erase(it);
    }
}

// With `seconds` at 2, a copy last used at 10.0 is freed once `now` reaches 12.0. Call it after
// the frame's drawing; the result tells whether anything was freed.
bool PrescaledTextures::EndFrame(double now, double seconds) {
    bool freed = false;
    for (auto it = copies.begin(); it != copies.end();) {
        Copy& copy = it->second;
        if (copy.usedThisFrame) {
            copy.lastUsed = now;
            copy.usedThisFrame = false;
            ++it;
        } else if (now - copy.lastUsed >= seconds) {
            bytes -= static_cast<std::size_t>(std::get<1>(it->first)) *
                     static_cast<std::size_t>(std::get<2>(it->first)) * 4;
            SDL_DestroyTexture(copy.texture);
            it = copies.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    return freed;
}

void PrescaledTextures::Clear() {
    for (auto& [key, copy] : copies)
        SDL_DestroyTexture(copy.texture);
    copies.clear();
    bytes = 0;
}

} // namespace ws
