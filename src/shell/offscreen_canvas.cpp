#include "shell/offscreen_canvas.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <backends/imgui_impl_opengl3.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tavorline {

namespace {

struct Picture {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    bool top_down = false;  // rows stored top first, as the window's own
};

struct Pictures {
    std::unordered_map<std::uint64_t, Picture> made;
    std::uint64_t next_handle = 1;
    std::optional<bool> can_flip;
};

// Whether framebuffers can be made upside down like the window's (Mesa's
// GL_MESA_framebuffer_flip_y). The renderer then puts every edge and every
// rounding exactly where it does in the window; without it a picture may
// differ from the window by a level here and there along edges.
bool flip_supported() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_MESA_framebuffer_flip_y") == 0) return true;
    }
    return false;
}

void delete_picture(Picture& picture) {
    if (picture.framebuffer) glDeleteFramebuffers(1, &picture.framebuffer);
    if (picture.texture) glDeleteTextures(1, &picture.texture);
    picture = Picture{};
}

// Gives the picture a texture of width × height and makes it the
// framebuffer's colour; false when the driver refuses.
bool size_picture(Picture& picture, int width, int height, bool flip) {
    if (picture.width == width && picture.height == height) return true;
    if (!picture.framebuffer) glGenFramebuffers(1, &picture.framebuffer);
    if (!picture.texture) glGenTextures(1, &picture.texture);
    GLint texture_before = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_before);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    // Drawn one texel to one pixel: nearest sampling copies the pixels exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_before));
    GLint framebuffer_before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_before);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    picture.top_down = false;
    if (flip) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
        picture.top_down = glGetError() == GL_NO_ERROR;
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_before));
    if (!complete) return false;
    picture.width = width;
    picture.height = height;
    return true;
}

// Inside a picture, colours blend as in the window and coverage adds up as
// a + d (1 - a), worked out as d + a (1 - d) so that a pixel once opaque
// stays exactly opaque: over the page's background the picture then holds
// the very colours the window would, and draws them unchanged.
void picture_blend_inside(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}

// Renders the draw data into the picture, over transparent black or over
// what it holds (putting the picture's blending first in each list), leaving
// the framebuffer binding, viewport, scissor and clear colour as they were.
void render_into(const Picture& picture, ImDrawData& data, bool fresh) {
    GLint framebuffer_before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_before);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, picture.width, picture.height);
    if (fresh) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (int i = 0; i < data.CmdListsCount; ++i) {
        ImDrawList* list = data.CmdLists[i];
        ImDrawCmd blend;
        blend.UserCallback = picture_blend_inside;
        if (!list->CmdBuffer.empty()) {
            blend.ClipRect = list->CmdBuffer.front().ClipRect;
            blend.TextureId = list->CmdBuffer.front().TextureId;
        }
        list->CmdBuffer.push_front(blend);
    }
    ImGui_ImplOpenGL3_RenderDrawData(&data);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_before));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
}

// Pictures hold premultiplied colours (they were painted over transparent
// black): they go over the window with "one, one minus source alpha".
void premultiplied_blend(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The colour blending for premultiplied colours and back, the coverage's
// blending kept: the window's own, or a picture's while one is painted.
void blend_colours(GLenum source, GLenum destination) {
    GLint source_alpha = GL_ONE, destination_alpha = GL_ONE_MINUS_SRC_ALPHA;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source_alpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination_alpha);
    glBlendFuncSeparate(source, destination, static_cast<GLenum>(source_alpha), static_cast<GLenum>(destination_alpha));
}

void premultiplied_colours(const ImDrawList*, const ImDrawCmd*) { blend_colours(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }
void straight_colours(const ImDrawList*, const ImDrawCmd*) { blend_colours(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

}  // namespace

bool canvas_cache_disabled() {
    const char* value = std::getenv("TAVORLINE_CANVAS_CACHE");
    return value && std::strcmp(value, "off") == 0;
}

void install_offscreen_pictures(WindowContext& context) {
    context.premultiplied_colours = premultiplied_colours;
    context.straight_colours = straight_colours;
    if (canvas_cache_disabled()) return;
    auto pictures = std::make_shared<Pictures>();
    context.render_picture = [pictures](std::uint64_t handle, ImDrawData& data) -> std::optional<RenderedPicture> {
        const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
        const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
        if (width <= 0 || height <= 0) return std::nullopt;
        if (handle == 0 || !pictures->made.contains(handle)) handle = pictures->next_handle++;
        if (!pictures->can_flip) pictures->can_flip = flip_supported();
        Picture& picture = pictures->made[handle];
        if (!size_picture(picture, width, height, *pictures->can_flip)) {
            delete_picture(picture);
            pictures->made.erase(handle);
            return std::nullopt;
        }
        render_into(picture, data, true);
        // Texture rows run bottom up unless the framebuffer is flipped.
        if (picture.top_down) return RenderedPicture{handle, texture_id(picture.texture), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f)};
        return RenderedPicture{handle, texture_id(picture.texture), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f)};
    };
    context.add_to_picture = [pictures](std::uint64_t handle, ImDrawData& data) {
        auto found = pictures->made.find(handle);
        if (found == pictures->made.end()) return false;
        const Picture& picture = found->second;
        if (static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x) != picture.width ||
            static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y) != picture.height) {
            return false;
        }
        render_into(picture, data, false);
        return true;
    };
    context.release_picture = [pictures](std::uint64_t handle) {
        auto found = pictures->made.find(handle);
        if (found == pictures->made.end()) return;
        delete_picture(found->second);
        pictures->made.erase(found);
    };
    context.release_all_pictures = [pictures] {
        for (auto& [handle, picture] : pictures->made) delete_picture(picture);
        pictures->made.clear();
    };
    context.picture_blend = premultiplied_blend;
}

void release_offscreen_pictures(WindowContext& context) {
    context.canvas_pictures.reset();
    if (context.release_all_pictures) context.release_all_pictures();
    context.render_picture = nullptr;
    context.add_to_picture = nullptr;
    context.release_picture = nullptr;
    context.release_all_pictures = nullptr;
    context.picture_blend = nullptr;
    context.premultiplied_colours = nullptr;
    context.straight_colours = nullptr;
}

unsigned int upload_rgba_texture(const RgbaImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return texture;
}

}  // namespace tavorline
