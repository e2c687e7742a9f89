// Stand-in of the analysis library for the run's tests: records the version it was given,
// checks that the input set is there when Go runs, writes known result files and answers
// through the response file beside the input set.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "Arquivos.h"
#include "Ini.h"
#include "S_PlugInModule.h"
#include "Sistema.h"

using namespace ArquivosAnalise;

namespace {
S_PlugInModule Registro;
std::int32_t Versao = 0;
int Chamadas = 0;

[[maybe_unused]] void Gravar(const std::string& nome, const std::vector<float>& v) {
    std::ofstream f(nome, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
}
} // namespace

#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA S_PlugInModule* GetPlugInModule() {
    return &Registro;
}
EXPORTA std::int32_t QuelmarVersao(std::int32_t v) {
    Versao = v;
    return v;
}
EXPORTA std::int32_t SegoraTesteVersao() {
    return Versao;
}
EXPORTA int SegoraTesteChamadas() {
    return Chamadas;
}

// Built a second time without Go, as a damaged library would be.
#ifndef SEGORA_TESTE_SEM_GO
EXPORTA void Go(void*) {
    try {
        ++Chamadas;
        // The stem the host hands over, as the real library asks for it.
        char stem[TamanhoCaminhoHost] = {};
        if (Registro.HostOperacao.Funcao)
            Registro.HostOperacao.Funcao(Registro.HostOperacao.Contexto, 0, OP_LEITURA | OP_PASTA_ANALISE,
                                         stem);
        const std::string base = stem;
        // A library that never starts its run answers nothing.
        const char* silencio = std::getenv("SEGORA_TESTE_SEM_RESPOSTA");
        if (base.empty() || (silencio && *silencio)) return;
        // A run can be told to fail, as a structure the engine cannot solve does.
        const char* falhar = std::getenv("SEGORA_TESTE_FALHA");
        const bool entrada = plat::ArquivoExiste(base + ExtCabecalho) && !(falhar && *falhar);
        if (entrada) Gravar(ArquivoEsforcos(base, 0), {6, -10, 1, 0, 0, 0, 10});
        plat::ArquivoIni rsp(plat::JuntarCaminho(plat::ExtrairPasta(base), ArquivoResposta));
        rsp.GravarBool(SecaoResposta, ChaveSucesso, entrada);
        rsp.GravarBool(SecaoResposta, ChaveSucessoSegundaOrdem, entrada);
    } catch (...) {
    }
}
#endif
