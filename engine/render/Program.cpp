/*
 * Builds GL programs from shader source and keeps uniform values to be sent to them. A Program
 * compiles, links and caches its uniform locations; a ProgramState retains one Program and stores
 * named values, which reach GL only when apply runs. Without GL, a Program still initialises, with
 * handle 0, and location lookups and apply then do nothing. The default program is shared, and is
 * built again when the GL context has changed.
 */
#include "engine/render/Program.h"

#include "engine/render/RenderVersion.h"

#include "engine/render/GL.h"
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <vector>

namespace lx {

namespace {

// initFromSource binds the three attributes by these names, so renaming one here needs the same
// change there.
const char* const kDefaultVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Textures and vertex colours are premultiplied, so modulating one by the other tints and fades
// without dark fringes.
const char* const kDefaultFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The compile or link log of a shader or program, through the matching pair of GL queries.
template <class GetInt, class GetLog> std::string infoLog(GLuint object, GetInt getInt, GetLog getLog) {
    GLint length = 0;
    getInt(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero. At least one zeroed byte is kept, so that
    // an empty log still reads as an empty string.
    std::vector<char> log(size_t(length > 1 ? length : 1), '\0');
    getLog(object, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

// Returns 0 on failure, which GL never uses as a shader's name; otherwise the caller must delete
// the shader.
GLuint compile(GLenum type, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "Program %s: the %s shader does not compile: %s\n", name.c_str(),
                     type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                     infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Program* Program::createFromFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vs, fs;
    if (!FileReader::get()->readText(vertexFile, vs) || !FileReader::get()->readText(fragmentFile, fs)) {
        std::fprintf(stderr, "Program: cannot read %s / %s\n", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return createFromSource(vs, fs, vertexFile + " + " + fragmentFile);
}

Program* Program::createFromSource(const std::string& vertexSource, const std::string& fragmentSource,
                                   const std::string& nameForErrors) {
    return createObject<Program>(vertexSource, fragmentSource, nameForErrors);
}

bool Program::initFromSource(const std::string& vs, const std::string& fs, const std::string& name) {
    name_ = name;
    if (!gl::available()) return true;
    GLuint vertex = compile(GL_VERTEX_SHADER, vs, name);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fs, name) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at linking, so they are bound before it. Fixed numbers let
    // one vertex layout serve the programs built here.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    // GL only marks an attached shader for deletion; it goes when the program does, so neither
    // exit below has to free it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "Program %s does not link: %s\n", name.c_str(),
                     infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    handle_ = program;
    // Every program samples unit 0; the renderer binds each batch's texture there.
    int sampler = uniformLocation("u_texture");
    if (sampler >= 0) {
        // glUniform1i writes to the program in use, so this one must be made current first, and it
        // is left current afterwards.
        glUseProgram(handle_);
        glUniform1i(sampler, 0);
    }
    return true;
}

// A name the program lacks is cached as -1 too, so GL is asked once per name. Nothing is cached
// while the handle is 0.
int Program::uniformLocation(const std::string& name) const {
    if (!handle_) return -1;
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    int location = glGetUniformLocation(handle_, name.c_str());
    locations_[name] = location;
    return location;
}

Program::~Program() {
    if (handle_ && gl::available()) glDeleteProgram(handle_);
}

Program* Program::defaultProgram() {
    // Kept for the run; released when the process ends, with no GL call (the context goes too).
    struct Holder {
        Program* program = nullptr;
        ~Holder() {
            // Must come before the release, since ~Program asks gl::available() before it deletes
            // its handle.
            gl::setAvailable(false);
            if (program) program->release();
        }
    };
    static Holder held;
    static unsigned generation = 0;
    // Built again in a new context, or when a context appeared after a program made without one.
    if (held.program && gl::available() &&
        (!held.program->handle_ || generation != gl::contextGeneration())) {
        // Cleared before the release so that ~Program does not delete that number in the new
        // context, where it may name another program. Anyone still retaining the old Program is
        // left with handle 0, for which apply sends nothing.
        held.program->handle_ = 0; // its context is gone, and the program with it
        held.program->release();
        held.program = nullptr;
    }
    if (!held.program) {
        // Noted before building, so that later calls return this program until the context
        // changes.
        generation = gl::contextGeneration();
        held.program = new Program();
        if (!held.program->initFromSource(kDefaultVertex, kDefaultFragment, "default")) {
            std::fprintf(stderr, "Program: the built-in default program failed\n");
        }
    }
    // The holder keeps its own reference and may drop it on a later call, so a caller that stores
    // the pointer must retain it, as ProgramState::init does.
    return held.program;
}

ProgramState* ProgramState::create(Program* program) {
    return createObject<ProgramState>(program);
}

bool ProgramState::init(Program* program) {
    // Refusing null here lets apply use program_ unchecked; the destructor still checks, since a
    // refused state has none.
    if (!program) return false;
    program->retain();
    program_ = program;
    return true;
}

// The version is bumped even when the value is the same as before.
void ProgramState::setUniformFloat(const std::string& name, float value) {
    floats_[name] = value;
    bumpRenderVersion();
}
void ProgramState::setUniformInt(const std::string& name, int value) {
    ints_[name] = value;
    bumpRenderVersion();
}

// Reads what was set on this state, not what the shader holds. Floats and ints are kept apart, so
// a value set as an int gives the fallback here.
float ProgramState::getUniformFloat(const std::string& name, float fallback) const {
    auto found = floats_.find(name);
    return found == floats_.end() ? fallback : found->second;
}

int ProgramState::getUniformInt(const std::string& name, int fallback) const {
    auto found = ints_.find(name);
    return found == ints_.end() ? fallback : found->second;
}

// glUniform calls act on the program in use, so this state's program must be current before the
// call. Names the program does not have are skipped, and a name set both ways is sent as a float,
// then as an int.
void ProgramState::apply() const {
    if (!program_->getHandle()) return;
    for (const auto& [name, value] : floats_) {
        int location = program_->uniformLocation(name);
        if (location >= 0) glUniform1f(location, value);
    }
    for (const auto& [name, value] : ints_) {
        int location = program_->uniformLocation(name);
        if (location >= 0) glUniform1i(location, value);
    }
}

ProgramState::~ProgramState() {
    if (program_) program_->release();
}

} // namespace lx
