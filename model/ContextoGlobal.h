#pragma once
// The program's own host record: the host services that model code (the connections among
// it) reaches without a view at hand. The view fills it when it is created, as it fills a
// plug-in's module record, and a structure merge fills it again with the main view. The
// fields bear the names of the host part of the plug-in module record, which takes this
// record's place together with the plug-in host; unfilled, every service stays silent.
#include <cstdint>
#include <string>

#include "OperacoesHost.h"

// One line to the message window: function and the context it is called with.
using FuncaoMensagemHost = void (*)(void* contexto, const char* texto);
struct ServicoMensagemHost {
    FuncaoMensagemHost Funcao = nullptr;
    void* Contexto = nullptr;

    bool Ligado() const { return Funcao != nullptr; }
    void Executar(const std::string& texto) const {
        if (Funcao) Funcao(Contexto, texto.c_str());
    }
};

struct S_ContextoHost {
    float ToleranciaNos = 0.01f;         // node-coincidence tolerance (model length unit)
    std::int32_t UnidadeComprimento = 1; // current length unit code
    std::int32_t UnidadeForca = 256;     // current force unit code
    OperacaoHost HostOperacao;           // the operation service of the view
    ServicoMensagemHost HostMensagem;    // the view's message-window line
};

// The one record of the process.
S_ContextoHost& ContextoGlobal();
