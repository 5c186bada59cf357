// One frame: pick the target and viewport (letterboxing the window), clear,
// then the scene, particle and overlay passes.
#include "engine/render/renderer_impl.h"

namespace lw {

FrameStats Renderer::Render(const Frame& frame, PixelSize drawable) {
    FrameStats stats;
    PassContext context;
    PixelRect viewport;
    if (frame.target) {
        const GpuTarget* target = impl_->targets.Get(frame.target);
        if (!target) return stats;
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        viewport = {0, 0, target->width, target->height};
        context.flipped = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        viewport = LetterboxViewport(drawable);
        impl_->lastScreenViewport = viewport;
        // The bars are black whatever the game's clear colour; without bars
        // the clear below covers everything.
        if (viewport.width != drawable.width || viewport.height != drawable.height) {
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, drawable.width, drawable.height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    if (viewport.width <= 0 || viewport.height <= 0) return stats;
    context.viewport = {viewport.width, viewport.height};

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, frame.clearColour.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // Drawing a target upside down leaves its rows top first, like every image.
    const Mat4 flip = context.flipped ? glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) : Mat4(1.0f);
    context.view = frame.camera.View();
    context.projection = flip * frame.camera.Projection(aspect);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(FrontFace(context));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    impl_->scene.Draw(frame, context, *impl_, stats);
    impl_->particles.Draw(frame, context, *impl_, stats);
    impl_->overlay.Draw(frame.overlay, context, *impl_, stats);

    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The screen's frame goes to the driver now, not at the swap, so it is
    // drawn while the caller works on the next.
    if (!frame.target) glFlush();
    return stats;
}

}  // namespace lw
