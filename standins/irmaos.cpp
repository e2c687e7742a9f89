// Stand-ins for the sibling plug-ins of the "Módulos" menu, one library each (the build
// defines PLUGIN_NOME and PLUGIN_ACAO). Each reports the two numbers its command gave it and
// does the least its menu item expects, through the host services only:
//   1 buildings (Tolvek): a portal frame of two columns and a beam;
//   2 3D generation (ORBISTEL): asks for the plan and the height in its form, builds a box of
//     four columns and four beams and says so in plain words;
//   3 SDNF export (MELVADOR): the bars as SDNF linear members in a file beside the project,
//     whose name it then leaves in the model as a save dialog would;
//   4 favourite combinations (pradelim): one combination of every load state with factor 1;
//   0 the others (qorvin, Ostrandel): the report only.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "OperacoesHost.h"
#include "S_Combinacao.h"
#include "S_PlugInModule.h"
#if PLUGIN_ACAO == 2
#include "gerador.h"
#endif

namespace {

S_PlugInModule Modulo;

void Mensagem(const std::string& texto) {
    if (Modulo.HostMensagem.Funcao) Modulo.HostMensagem.Funcao(Modulo.HostMensagem.Contexto, texto.c_str());
}

std::int32_t Operacao(std::int32_t indice, std::int32_t codigo, void* buffer) {
    return Modulo.HostOperacao.Funcao
               ? Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, indice, codigo, buffer)
               : 0;
}

std::int32_t No(float x, float y, float z) {
    return Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, x, y, z, Modulo.ToleranciaNos);
}

void Barra(std::int32_t a, std::int32_t b) {
    Modulo.HostAdicionarBarra.Funcao(Modulo.HostAdicionarBarra.Contexto, -1, a, b);
}

// Sizes in model units: 6 m by 3 m in whatever unit the model uses.
float Metros(float m) {
    switch (Modulo.UnidadeComprimento) {
    case 0:
        return m;
    case 2:
        return m * 1000.0f;
    default:
        return m * 100.0f;
    }
}

void Portico() {
    const float l = Metros(6), h = Metros(3);
    const std::int32_t a = No(0, 0, 0), b = No(0, 0, h), c = No(l, 0, h), d = No(l, 0, 0);
    Barra(a, b);
    Barra(b, c);
    Barra(c, d);
}

#if PLUGIN_ACAO == 2
// "6 m", "7,5 m".
std::string TextoMetros(double m) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g m", m);
    std::string r = texto;
    if (const std::size_t ponto = r.find('.'); ponto != std::string::npos) r[ponto] = ',';
    return r;
}

std::int32_t Contar(std::int32_t codigo) {
    std::int32_t n = 0;
    Operacao(0, OP_LEITURA | codigo, &n);
    return n;
}

// Nothing is built before the user said what: a new project may as well start empty.
void Caixa() {
    SDadosCaixa d;
    if (!PerguntarCaixa(Modulo.JanelaHost, d)) {
        Mensagem("Geração da estrutura cancelada: nada foi gerado.");
        return;
    }
    const std::int32_t nos = Contar(OP_NUM_NOS), barras = Contar(OP_NUM_BARRAS);
    const float lx = Metros(float(d.VaoX)), ly = Metros(float(d.VaoY)), h = Metros(float(d.Altura));
    const float xs[4] = {0, lx, lx, 0}, ys[4] = {0, 0, ly, ly};
    std::int32_t base[4], topo[4];
    for (int i = 0; i < 4; ++i) {
        base[i] = No(xs[i], ys[i], 0);
        topo[i] = No(xs[i], ys[i], h);
    }
    for (int i = 0; i < 4; ++i) {
        Barra(base[i], topo[i]);
        Barra(topo[i], topo[(i + 1) % 4]);
    }
    Mensagem("Estrutura gerada: 4 pilares de " + TextoMetros(d.Altura) + " e 4 vigas sobre uma planta de " +
             TextoMetros(d.VaoX) + " por " + TextoMetros(d.VaoY) + " (" +
             std::to_string(Contar(OP_NUM_NOS) - nos) + " nós e " +
             std::to_string(Contar(OP_NUM_BARRAS) - barras) + " barras novos).");
}
#endif

void Sdnf() {
    char projeto[TamanhoCaminhoHost] = {};
    Operacao(0, OP_LEITURA | OP_NOME_ARQUIVO, projeto);
    std::string nome = projeto;
    if (nome.empty()) {
        Mensagem("MELVADOR: salve o projeto antes de exportar.");
        return;
    }
    const std::size_t ponto = nome.find_last_of('.');
    const std::size_t barra = nome.find_last_of("/\\");
    if (ponto != std::string::npos && (barra == std::string::npos || ponto > barra)) nome.resize(ponto);
    nome += ".sdnf";
    std::int32_t barras = 0;
    Operacao(0, OP_LEITURA | OP_NUM_BARRAS, &barras);
    std::string texto = "Packet 00\n\"Quelmar3D\" \"SDNF\"\nPacket 10\n" + std::to_string(barras) + "\n";
    for (std::int32_t i = 0; i < barras; ++i) {
        std::int32_t nos[2] = {};
        Operacao(i, OP_LEITURA | OP_NO_INICIAL, &nos[0]);
        Operacao(i, OP_LEITURA | OP_NO_FINAL, &nos[1]);
        texto += std::to_string(i + 1);
        for (std::int32_t no : nos) {
            float p[3] = {};
            Operacao(no, OP_LEITURA | OP_NO_COORDENADAS, p);
            char linha[120];
            std::snprintf(linha, sizeof linha, " %g %g %g", p[0], p[1], p[2]);
            texto += linha;
        }
        texto += "\n";
    }
    // Writes only where no file of that name is yet: the stand-in never overwrites anything.
    std::FILE* f = std::fopen(nome.c_str(), "wbx");
    if (!f || std::fwrite(texto.data(), 1, texto.size(), f) != texto.size() || std::fclose(f) != 0) {
        if (f) std::remove(nome.c_str());
        Mensagem("MELVADOR: não foi possível gravar " + nome);
        return;
    }
    Operacao(0, OP_NOME_ARQUIVO, nome.data());
    Mensagem("MELVADOR: exportado " + nome);
}

void Combinacao() {
    std::int32_t estados = 0;
    Operacao(0, OP_LEITURA | OP_NUM_ESTADOS, &estados);
    // A write appends a new combination and answers its address in the buffer.
    S_Combinacao* c = nullptr;
    if (!Operacao(-1, OP_COMBINACAO, &c) || !c) return;
    std::snprintf(c->Nome, sizeof c->Nome, "Favorita");
    for (std::int32_t i = 0; i < estados && i < MaximoEstadosCombinacao; ++i) {
        c->Ativo[i] = true;
        c->Gama[i] = 1.0f;
    }
}

std::int32_t Executar() {
    // The first two 32-bit fields of the host's command record are the state and the step.
    std::int32_t estado = 0, passo = 0;
    if (Modulo.ComandoHost) {
        std::memcpy(&estado, Modulo.ComandoHost, sizeof estado);
        std::memcpy(&passo, reinterpret_cast<const char*>(Modulo.ComandoHost) + sizeof estado, sizeof passo);
    }
    // The generator speaks to the user; the other samples report what the host gave them.
    if (PLUGIN_ACAO != 2)
        Mensagem(std::string(PLUGIN_NOME) + ": Estado " + std::to_string(estado) + ", Passo " +
                 std::to_string(passo));
    switch (PLUGIN_ACAO) {
    case 1:
        Portico();
        break;
#if PLUGIN_ACAO == 2
    case 2:
        Caixa();
        break;
#endif
    case 3:
        Sdnf();
        break;
    case 4:
        Combinacao();
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = PLUGIN_NOME;
    Modulo.Executar = &Executar;
    return &Modulo;
}
