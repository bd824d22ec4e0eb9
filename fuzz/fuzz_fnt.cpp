// The .fnt bitmap-font reader, and a label of its glyphs laid out and drawn on a real page.
#include "FuzzSupport.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/LabelBMFont.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tw::Scene* scene = [] {
        fuzz::quiet();
        fuzz::host();
        fuzz::putFile("page.png", fuzz::kPagePng, sizeof fuzz::kPagePng);
        tw::Scene* s = tw::Scene::create();
        // The scene pointer serves every later input, so it needs a reference that outlives the
        // drain at the end of each case.
        s->retain();
        tw::Director::instance()->runWithScene(s);
        return s;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text the parser rejects ends the case here, before a file is written.
    if (!tw::BMFontConfiguration::parse(text, fuzz::scratch())) return 0;
    // Each input reuses the path font.fnt, so a configuration kept from an earlier input must not
    // stand in for this one.
    tw::BMFontConfiguration::purgeCache();
    std::string path = fuzz::putFile("font.fnt", data, size);
    if (tw::LabelBMFont* l = tw::LabelBMFont::create("0A1 V\n中", path)) {
        scene->addChild(l);
        fuzz::host().step();
        l->removeFromParent();
    }
    fuzz::drain();
    return 0;
}
