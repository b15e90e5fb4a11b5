/*
 * Keeps one program-wide pointer to the installed metrics; while it is null, callers get the
 * headless object instead.
 */
#include "platform/ui/FontMetrics.h"

#include "platform/ui/HeadlessFontMetrics.h"

namespace ws {

namespace {

const HeadlessFontMetrics headlessMetrics;
const FontMetrics* installedMetrics = nullptr;

} // namespace

const FontMetrics& FontMetrics::Current() {
    return installedMetrics ? *installedMetrics : headlessMetrics;
}

void FontMetrics::SetCurrent(const FontMetrics* metrics) {
    installedMetrics = metrics;
}

} // namespace ws
