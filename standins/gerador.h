#pragma once
// The structure generator's form: the plan and the height of the box it builds.

struct SDadosCaixa {
    double VaoX = 6.0;   // m
    double VaoY = 6.0;   // m
    double Altura = 3.0; // m
};

// Shows the form over the host's window (null: no owner); false when the user gave up.
bool PerguntarCaixa(void* janelaHost, SDadosCaixa& dados);
