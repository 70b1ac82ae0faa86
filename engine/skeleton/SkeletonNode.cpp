/*
 * Puts a skeleton instance into the scene graph and turns its posed slots into textured quads.
 * init loads the data, finds an atlas region for each attachment and creates the instance; most
 * other methods forward to that instance and dereference it unchecked, so init must have succeeded
 * first. Per frame, update just advances time, and draw asks for the skeleton, which poses it if
 * time has moved. Methods that look up bones reach the skeleton the same way, so they see the pose
 * of the current time too.
 */
#include "engine/skeleton/SkeletonNode.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/RegionQuad.h"
#include "engine/skeleton/SkeletonInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lx {

namespace {

// Clamping comes before the conversion because products outside 0 to 1 would wrap in eight bits.
// Halves round up: 0.5 * 255 = 127.5 gives 128.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// Premultiplied, r in the lowest byte, as the renderer takes it.
uint32_t packPremultiplied(const Color4F& c) {
    // Colour (1, 0.5, 0, 0.5) gives r 128, g 64, b 0, a 128, packed as 0x80004080. Alpha is
    // widened to unsigned before its shift, since a promoted int would have its sign bit hit by
    // values from 128 up.
    return channel(c.r * c.a) | channel(c.g * c.a) << 8 | channel(c.b * c.a) << 16 |
           static_cast<uint32_t>(channel(c.a)) << 24;
}

Color4F operator*(const Color4F& x, const Color4F& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

} // namespace

SkeletonNode* SkeletonNode::create(const std::string& skeletonFile, Atlas* atlas, float scale) {
    return createObject<SkeletonNode>(skeletonFile, atlas, scale);
}

bool SkeletonNode::init(const std::string& skeletonFile, Atlas* atlas, float scale) {
    if (!Node::init()) return false;
    std::shared_ptr<const SkeletonData> data = SkeletonData::load(skeletonFile, scale);
    if (!data) return false;
    atlas_ = atlas;
    if (!atlas) std::fprintf(stderr, "Skeleton %s: no atlas, nothing will be drawn\n", skeletonFile.c_str());
    // Runs parallel to data->attachments, so a slot's attachment index works for both. It is sized
    // even without an atlas, leaving null entries.
    regions_.assign(data->attachments.size(), nullptr);
    for (size_t i = 0; atlas && i < regions_.size(); ++i) {
        regions_[i] = atlas->findRegion(data->attachments[i].path);
        if (!regions_[i])
            std::fprintf(stderr, "Skeleton %s: no atlas region '%s'\n", skeletonFile.c_str(),
                         data->attachments[i].path.c_str());
    }
    // Bones are posed in node space: the bounds' corner is the node's origin.
    instance_ = new SkeletonInstance(data);
    // With data->x = -50 the skeleton moves right by 50, which brings the left edge of its bounds
    // to 0.
    instance_->skeleton().x = -data->x;
    instance_->skeleton().y = -data->y;
    // The instance was already posed in its constructor, and writing x and y does not mark that
    // pose stale, so it has to be posed again by hand.
    instance_->pose();
    // The node's own callback is looked up when an entry completes, so it can be assigned or
    // replaced at any time after init.
    instance_->onComplete = [this](int track, const std::string& animation, bool looping) {
        if (onComplete) onComplete(track, animation, looping);
    };
    setContentSize(Size(data->width, data->height));
    // With x = -50 and width 200 the anchor is 0.25, a quarter of the way across, where the
    // skeleton's origin lies. A zero size would divide by zero, so that axis falls back to 0.
    setAnchorPoint(
        Vec2(data->width > 0 ? -data->x / data->width : 0, data->height > 0 ? -data->y / data->height : 0));
    return true;
}

SkeletonNode::~SkeletonNode() {
    // The node owns the instance. The pointer is still null if init failed early, and deleting
    // null does nothing.
    delete instance_;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool SkeletonNode::setSkin(const std::string& skinName) {
    if (instance_->skeleton().setSkin(skinName)) return true;
    std::fprintf(stderr, "Skeleton %s: no skin '%s'\n", instance_->skeleton().data().file.c_str(),
                 skinName.c_str());
    return false;
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentKey) {
    if (instance_->skeleton().setAttachment(slotName, attachmentKey)) return true;
    std::fprintf(stderr, "Skeleton %s: no attachment '%s' for slot '%s'\n",
                 instance_->skeleton().data().file.c_str(), attachmentKey.c_str(), slotName.c_str());
    return false;
}

void SkeletonNode::setDefaultMix(float seconds) {
    instance_->state().setDefaultMix(seconds);
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    instance_->state().setMix(from, to, seconds);
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    return instance_->setAnimation(track, name, loop);
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return instance_->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTrack(int track) {
    instance_->state().clearTrack(track);
}

float SkeletonNode::getCurrentRemaining(int track) const {
    const TrackEntry* entry = instance_->state().current(track);
    return entry ? entry->remaining() : 0;
}

float SkeletonNode::getEndTime(int track) const {
    return instance_->state().endTime(track);
}

float SkeletonNode::getAnimationDuration(const std::string& name) const {
    // Asks the data rather than the instance's own lookup, so an unknown name yields 0 without a
    // diagnostic.
    const Animation* animation = instance_->skeleton().data().findAnimation(name);
    return animation ? animation->duration : 0;
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
    return instance_->skeleton().data().findAnimation(name) != nullptr;
}

std::string SkeletonNode::getCurrentAnimation(int track) const {
    const TrackEntry* entry = instance_->state().current(track);
    return entry ? entry->animation->name : "";
}

Vec2 SkeletonNode::getBonePosition(const std::string& boneName) const {
    const Bone* bone = instance_->skeleton().findBone(boneName);
    if (!bone) {
        std::fprintf(stderr, "Skeleton %s: no bone '%s'\n", instance_->skeleton().data().file.c_str(),
                     boneName.c_str());
        return {};
    }
    // World here means the skeleton's space, which init shifted to match the node's; the node's
    // own transform is not included.
    return {bone->worldX, bone->worldY};
}

bool SkeletonNode::hasBone(const std::string& boneName) const {
    return instance_->skeleton().findBone(boneName) != nullptr;
}

void SkeletonNode::update(float dt) {
    instance_->update(dt);
}

bool SkeletonNode::isBusy() const {
    return instance_->isBusy();
}

void SkeletonNode::draw(const DrawContext& ctx) {
    if (!atlas_ || !ctx.renderer) return;
    const Skeleton& skeleton = instance_->skeleton();
    const SkeletonData& data = skeleton.data();
    Color4F tint = Color4F(ctx.color) * skeleton.color;
    for (int slotIndex : skeleton.drawOrder()) {
        const Slot& slot = skeleton.slots()[slotIndex];
        // A negative index marks a slot that shows nothing.
        if (slot.attachment < 0) continue;
        const AtlasRegion* region = regions_[slot.attachment];
        if (!region) continue;
        const RegionAttachment& attachment = data.attachments[slot.attachment];
        Color4F color = tint * slot.color * attachment.color;
        // Alphas multiply, so a node at 0.5 and a slot at 0.5 draw at 0.25. A product of zero
        // would add nothing, and the slot is dropped before its texture is requested.
        if (color.a <= 0) continue;
        Texture* texture = atlas_->pageTexture(region->page);
        if (!texture) continue;
        const AtlasPage& page = atlas_->pages()[region->page];
        // An atlas page without a stated size takes the texture's pixel size as the basis for the
        // texture coordinates.
        float pageW = page.width > 0 ? page.width : static_cast<float>(texture->getPixelsWide());
        float pageH = page.height > 0 ? page.height : static_cast<float>(texture->getPixelsHigh());
        Vec2 corners[4], uvs[4];
        regionVertices(attachment, *region, skeleton.bones()[slot.data->bone], corners);
        regionUVs(*region, pageW, pageH, uvs);
        uint32_t rgba = packPremultiplied(color);
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            // The corners come out in node space, and the node's world transform is applied here,
            // before the quad reaches the renderer.
            Vec2 p = ctx.world.apply(corners[i]);
            quad.v[i] = {p.x, p.y, uvs[i].x, uvs[i].y, rgba};
        }
        ctx.renderer->submit(quad, texture, getProgramState(), slot.data->blend);
    }
}

} // namespace lx
