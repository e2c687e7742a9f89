#pragma once
// Glides the building figure's camera from one view to another in steps. The steps come from a
// timer of the user-interface thread, so the figure is only ever touched from that thread; the
// animator deletes itself after its last step and clears its owner's slot, which is how the
// owner knows that a new animation may start.
#include <QObject>
#include <QTimer>

#include <functional>

namespace zefira {

struct CameraFigura {
    double Elevacao = 0, Azimute = 0, Distancia = 0, Opacidade = 0, Altura = 0;
};

class CThreadAnimator : public QObject {
public:
    using Receptor = std::function<void(const CameraFigura&)>;

    // Starts at once: the first step comes as soon as the event loop runs, the next ones every
    // `intervalo` milliseconds. `dono` is the owner's slot, set to this animator here and
    // cleared at the end. The parent (the owner's form) deletes an animator still running.
    CThreadAnimator(QObject* pai, const CameraFigura& inicio, const CameraFigura& alvo, int passos, int intervalo,
                    Receptor aoMover, CThreadAnimator** dono);

    CameraFigura Inicio, Alvo, Atual;
    int Passos = 0;
    int Intervalo = 0;
    Receptor AoMover;
    CThreadAnimator** Dono = nullptr;

    // Steps taken so far.
    int Passo() const { return passo_; }

private:
    void Passar();
    void Terminar();

    QTimer timer_;
    int passo_ = 0;
};

} // namespace zefira
