#pragma once
// The GL 1.1 entry points of the off-screen renderer. They are looked up through OSMesa itself:
// a host that links the desktop's GL dispatcher (the toolkit does) would otherwise bind these
// names to a library that has no context here, and every call would silently do nothing.
#include <GL/gl.h>

namespace zefira::gl {

#define ZEFIRA_FUNCOES_GL(X)                                                                                 \
    X(Begin, glBegin)                                                                                        \
    X(End, glEnd)                                                                                            \
    X(Vertex3d, glVertex3d) X(Vertex3dv, glVertex3dv) X(Normal3d, glNormal3d) X(Color4d, glColor4d)          \
        X(Color3d, glColor3d) X(Viewport, glViewport) X(MatrixMode, glMatrixMode)                            \
            X(LoadIdentity, glLoadIdentity) X(Frustum, glFrustum) X(Enable, glEnable) X(Disable, glDisable)  \
                X(ClearColor, glClearColor) X(Clear, glClear) X(BlendFunc, glBlendFunc)                      \
                    X(ShadeModel, glShadeModel) X(Hint, glHint) X(PushMatrix, glPushMatrix)                  \
                        X(PopMatrix, glPopMatrix) X(Translated, glTranslated) X(Rotated, glRotated)          \
                            X(Scaled, glScaled) X(GenLists, glGenLists) X(DeleteLists, glDeleteLists)        \
                                X(NewList, glNewList) X(EndList, glEndList) X(CallLists, glCallLists)        \
                                    X(ListBase, glListBase) X(PushAttrib, glPushAttrib)                      \
                                        X(PopAttrib, glPopAttrib) X(GetIntegerv, glGetIntegerv)              \
                                            X(FrontFace, glFrontFace) X(GetString, glGetString)              \
                                                X(Finish, glFinish) X(Bitmap, glBitmap)                      \
                                                    X(PixelStorei, glPixelStorei) X(GetError, glGetError)    \
                                                        X(GetDoublev, glGetDoublev)                          \
                                                            X(LoadMatrixd, glLoadMatrixd)

struct Funcoes {
#define ZEFIRA_MEMBRO_GL(nome, funcao) decltype(&::funcao) nome = nullptr;
    ZEFIRA_FUNCOES_GL(ZEFIRA_MEMBRO_GL)
#undef ZEFIRA_MEMBRO_GL
    bool Completas = false; // every entry point was found
};

// The table, looked up once; check Completas before drawing.
const Funcoes& Gl();

} // namespace zefira::gl
