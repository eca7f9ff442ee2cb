/*
 * Draws a picture of 32-bit words through one of two fragment programs, either into a rectangle of
 * the current GL drawable or into an offscreen texture that is read back. lookUp fills a
 * GlFunctions table of entry points. buildFilter then links both programs and makes the vertex
 * array and source texture, and drawFiltered and renderOffscreen act only on a filter it marked
 * ready. renderOffscreen calls drawFiltered with its own framebuffer bound, so both paths share
 * the source texture and its cached size. Every call needs the owning context current.
 */
#include "video/gl_filter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "base/log.h"
#include "video/shader_sources.h"

namespace video {

// Every GL entry point the filter uses, looked up by name so that no GL loader library is needed.
#define KLATTERBY_GL_FUNCTIONS(X)                                                                  \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                             \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                           \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                           \
    X(void(APIENTRY*)(GLsizei, GLuint*), glGenTextures)                                            \
    X(void(APIENTRY*)(GLsizei, const GLuint*), glDeleteTextures)                                   \
    X(void(APIENTRY*)(GLenum, GLuint), glBindTexture)                                              \
    X(void(APIENTRY*)(GLenum, GLenum, GLint), glTexParameteri)                                     \
    X(void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*), \
      glTexImage2D)                                                                                \
    X(void(APIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*), \
      glTexSubImage2D)                                                                             \
    X(void(APIENTRY*)(GLenum, GLint), glPixelStorei)                                               \
    X(void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei), glViewport)                                 \
    X(void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat), glClearColor)                           \
    X(void(APIENTRY*)(GLbitfield), glClear)                                                        \
    X(void(APIENTRY*)(GLenum, GLint, GLsizei), glDrawArrays)                                       \
    X(void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*), glReadPixels)        \
    X(void(APIENTRY*)(GLenum), glDisable)

// Names its argument type unchanged. This lets a function-pointer type written as
// void(APIENTRY*)(...) stand before a member name; spelled bare, such a type cannot take a
// declarator after it.
template <class T>
using Same = T;

// One pointer per list entry, null until lookUp fills it; the members carry the GL names, so calls
// read as gl.glClear(...).
struct GlFunctions {
#define KLATTERBY_GL_MEMBER(type, name) Same<type> name = nullptr;
    KLATTERBY_GL_FUNCTIONS(KLATTERBY_GL_MEMBER)
#undef KLATTERBY_GL_MEMBER
};

namespace {

// Fetches the entries in list order by name through SDL and stops at the first one SDL cannot
// find, logging that name and returning false.
bool lookUp(GlFunctions& gl) {
#define KLATTERBY_GL_LOOKUP(type, name)                                   \
    gl.name = reinterpret_cast<Same<type>>(SDL_GL_GetProcAddress(#name)); \
    if (gl.name == nullptr) {                                             \
        base::logMessage(base::kError, "OpenGL: no %s", #name);           \
        return false;                                                     \
    }
    KLATTERBY_GL_FUNCTIONS(KLATTERBY_GL_LOOKUP)
#undef KLATTERBY_GL_LOOKUP
    return true;
}

// Returns the compiled shader's name, or 0 after logging the driver's message and deleting the
// shader; 0 is not a valid shader name, so it marks failure.
GLuint compileShader(const GlFunctions& gl, GLenum kind, const char* source) {
    GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Zeroed and capped by sizeof, so the log is always terminated and a longer message is cut
        // to 1023 characters.
        char log[1024] = {};
        gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        base::logMessage(base::kError, "OpenGL shader: %s", log);
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links the shared vertex shader with the given fragment source, returning 0 on any failure after
// freeing what it made.
GLuint buildProgram(const GlFunctions& gl, const char* fragmentSource) {
    GLuint vertex = compileShader(gl, GL_VERTEX_SHADER, kVertexShader);
    if (vertex == 0) return 0;
    GLuint fragment = compileShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
    if (fragment == 0) {
        gl.glDeleteShader(vertex);
        return 0;
    }
    GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex);
    gl.glAttachShader(program, fragment);
    gl.glLinkProgram(program);
    // Deleting here only marks the shaders; GL frees them when the program holding them is
    // deleted, so neither outcome below leaks them.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl.glGetProgramInfoLog(program, sizeof log, nullptr, log);
        base::logMessage(base::kError, "OpenGL program: %s", log);
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

GlFilter::GlFilter() : gl_(std::make_unique<GlFunctions>()) {}

// Frees only objects that were made, 0 meaning never created, which covers a filter dropped
// partway through buildFilter; a nonzero name exists only after lookUp filled the pointers it
// needs.
GlFilter::~GlFilter() {
    if (crtProgram_ != 0) gl_->glDeleteProgram(crtProgram_);
    if (sharpProgram_ != 0) gl_->glDeleteProgram(sharpProgram_);
    if (vertexArray_ != 0) gl_->glDeleteVertexArrays(1, &vertexArray_);
    if (texture_ != 0) gl_->glDeleteTextures(1, &texture_);
}

// Steps run in dependency order. On any failure it returns null, and destroying the partial filter
// frees the programs already linked. ready_ is set only after every step has passed.
std::unique_ptr<GlFilter> buildFilter() {
    std::unique_ptr<GlFilter> filter(new GlFilter());
    if (!lookUp(*filter->gl_)) return nullptr;
    const GlFunctions& gl = *filter->gl_;
    filter->crtProgram_ = buildProgram(gl, kCrtFragmentShader);
    if (filter->crtProgram_ == 0) return nullptr;
    filter->sharpProgram_ = buildProgram(gl, kSharpFragmentShader);
    if (filter->sharpProgram_ == 0) return nullptr;
    gl.glGenVertexArrays(1, &filter->vertexArray_);
    gl.glGenTextures(1, &filter->texture_);
    filter->ready_ = true;
    return filter;
}

void drawFiltered(GlFilter& filter, const std::uint32_t* pixels, int width, int height,
                  int drawableWidth, int drawableHeight, int x, int y, int ow, int oh, bool crt) {
    // An unready filter, a null picture or an empty size draws nothing and leaves the drawable
    // untouched.
    if (!filter.ready_ || pixels == nullptr || width <= 0 || height <= 0) return;
    const GlFunctions& gl = *filter.gl_;
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, filter.texture_);
    // Rows of 4-byte words always start 4-aligned, so this holds for any width.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 0xAARRGGBB words are B, G, R, A bytes in memory on the little-endian machines we run on.
    if (width == filter.textureWidth_ && height == filter.textureHeight_) {
        // Same size as the last upload: only the texels are replaced and the storage is kept.
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                           pixels);
    } else {
        // A new size, or the first frame while the cache is 0 x 0, reallocates storage (for
        // example 256 x 224 after 320 x 240) and then caches that size.
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                        pixels);
        filter.textureWidth_ = width;
        filter.textureHeight_ = height;
    }
    // Set on every draw; clamping keeps samples at the border from wrapping round to the opposite
    // edge.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl.glDisable(GL_BLEND);
    // The whole drawable is cleared to black before the viewport narrows to the picture. For a
    // 1080-row drawable with y = 60 and oh = 960, the rectangle's lowest GL row is 1080 - 60 - 960
    // = 60.
    gl.glViewport(0, 0, drawableWidth, drawableHeight);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    // GL counts viewport rows from the bottom.
    gl.glViewport(x, drawableHeight - y - oh, ow, oh);

    const GLuint program = crt ? filter.crtProgram_ : filter.sharpProgram_;
    gl.glUseProgram(program);
    // Locations are looked up on each draw; a name the program lacks gives -1, and GL ignores
    // uniform calls at -1.
    gl.glUniform1i(gl.glGetUniformLocation(program, "Source"), 0);
    // Each size is packed with its reciprocal: a 320 x 240 picture gives (320, 240, 0.003125,
    // 0.0041667).
    gl.glUniform4f(gl.glGetUniformLocation(program, "SourceSize"), static_cast<float>(width),
                   static_cast<float>(height), 1.0f / static_cast<float>(width),
                   1.0f / static_cast<float>(height));
    gl.glUniform4f(gl.glGetUniformLocation(program, "OutputSize"), static_cast<float>(ow),
                   static_cast<float>(oh), 1.0f / static_cast<float>(ow),
                   1.0f / static_cast<float>(oh));
    if (crt) gl.glUniform1f(gl.glGetUniformLocation(program, "CURVE"), kCrtCurve);
    // The core profile refuses draws without a bound vertex array; this one holds no attribute
    // buffers, and one triangle of three vertices is drawn.
    gl.glBindVertexArray(filter.vertexArray_);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
}

std::optional<std::vector<std::uint32_t>> renderOffscreen(GlFilter& filter,
                                                          const std::uint32_t* pixels, int width,
                                                          int height, int outWidth, int outHeight,
                                                          bool crt) {
    if (!filter.ready_ || outWidth <= 0 || outHeight <= 0) return std::nullopt;
    const GlFunctions& gl = *filter.gl_;
    GLuint target = 0;
    GLuint framebuffer = 0;
    // The target texture and framebuffer live for this call only and are deleted below on both
    // outcomes.
    gl.glGenTextures(1, &target);
    gl.glBindTexture(GL_TEXTURE_2D, target);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, outWidth, outHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                    nullptr);
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    std::optional<std::vector<std::uint32_t>> result;
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Drawable and picture rectangle are both the whole target, so the picture fills it with
        // no bars.
        drawFiltered(filter, pixels, width, height, outWidth, outHeight, 0, 0, outWidth, outHeight,
                     crt);
        const std::size_t count = static_cast<std::size_t>(outWidth) * outHeight;
        std::vector<std::uint32_t> rows(count);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.glReadPixels(0, 0, outWidth, outHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<std::uint32_t> flipped(count);
        // GL reads the bottom row first, so rows are reversed: with outHeight 4, result row 0
        // comes from read row 3. Alpha is forced to 0xFF because it holds whatever the program
        // wrote.
        for (int row = 0; row < outHeight; ++row) {
            const std::uint32_t* from =
                &rows[static_cast<std::size_t>(outHeight - 1 - row) * outWidth];
            std::uint32_t* to = &flipped[static_cast<std::size_t>(row) * outWidth];
            for (int col = 0; col < outWidth; ++col) to[col] = from[col] | 0xFF000000u;
        }
        result = std::move(flipped);
    }
    // Rebinding the default framebuffer sends later drawFiltered calls back to the window.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteTextures(1, &target);
    return result;
}

}  // namespace video
