/*
 * Moves five camera values from a start to a target in equal linear steps, driven by a single-shot
 * timer that is re-armed after each step. Each counted step passes the new values to the callback.
 * The run ends when the steps are used up or the first three values are close to the target, and
 * the object then leaves its deletion to the event loop.
 */
#include "ThreadAnimator.h"

#include <cmath>

namespace zefira {

CThreadAnimator::CThreadAnimator(QObject* pai, const CameraFigura& inicio, const CameraFigura& alvo, int passos,
                                 int intervalo, Receptor aoMover, CThreadAnimator** dono)
    : QObject(pai), Inicio(inicio), Alvo(alvo), Atual(inicio), Passos(passos), Intervalo(intervalo),
      AoMover(std::move(aoMover)), Dono(dono) {
    if (Dono) *Dono = this;
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Passar(); });
    timer_.start(0);
}

void CThreadAnimator::Passar() {
    if (passo_ >= Passos) {
        Terminar();
        return;
    }
    ++passo_;
    // Passos is at least 1 here, because the guard above ends the run for zero or less. From 0 to
    // 50 in 10 steps, step 3 gives 0 + 3 * 50 / 10 = 15.
    auto meio = [this](double a, double b) { return a + passo_ * (b - a) / Passos; };
    Atual.Elevacao = meio(Inicio.Elevacao, Alvo.Elevacao);
    Atual.Azimute = meio(Inicio.Azimute, Alvo.Azimute);
    Atual.Distancia = meio(Inicio.Distancia, Alvo.Distancia);
    Atual.Opacidade = meio(Inicio.Opacidade, Alvo.Opacidade);
    Atual.Altura = meio(Inicio.Altura, Alvo.Altura);
    if (AoMover) AoMover(Atual);
    // Opacity and height are not compared: a move that changes only them ends at once.
    const bool chegou = std::fabs(Atual.Elevacao - Alvo.Elevacao) < 1 && std::fabs(Atual.Azimute - Alvo.Azimute) < 1 &&
                        std::fabs(Atual.Distancia - Alvo.Distancia) < 1;
    if (chegou || passo_ >= Passos) {
        Terminar();
        return;
    }
    timer_.start(Intervalo);
}

void CThreadAnimator::Terminar() {
    timer_.stop();
    // The slot is cleared only while it still points here, so a newer animator's entry survives.
    if (Dono && *Dono == this) *Dono = nullptr;
    Dono = nullptr;
    deleteLater();
}

} // namespace zefira
