// The view commands the prompts and the two-click inputs rely on: the zooms and presets
// (which leave a waiting prompt waiting), the states picked with two clicks, and "CANCELAR".
// The interpreter's entry (C_Gfx3DComandos.cpp) reaches them in its fixed order.
#include "C_Gfx3D.h"

#include <algorithm>
#include <iterator>

#include "FilaEntrada.h"
#include "Texto.h"

namespace {

constexpr std::int32_t CursorPan = 1;
constexpr std::int32_t CursorNormal = 2;
constexpr std::int32_t CursorZoomJanela = 3;
constexpr std::int32_t CursorOrbita = 9;

constexpr std::uint8_t ElasticoDesligado = 0;
constexpr std::uint8_t ElasticoPolilinha = 1;
constexpr std::uint8_t ElasticoOrbita = 6;

constexpr const char* ComandosDeVista[] = {"ZOUT",    "ZIN",     "ZOUT_W",  "ZIN_W",   "ZEN",
                                           "PROJ_XY", "PROJ_XZ", "PROJ_YZ", "VISTA_3D"};

int Cancelar(CGfx3D& v) {
    sComando& c = v.Comando;
    v.DefinirCursor(CursorNormal);
    v.Exibir->BarraSaliente = -1;
    v.Exibir->NoSaliente = -1;
    // Over a parked command "CANCELAR" ends the view command and brings the parked one back.
    if (c.Suspenso) {
        v.ReativarComando();
        return 1;
    }
    v.SelecionarTudo(false);
    const auto terminar = [&v] {
        v.DefinirEstado(0, 0, 0, 0);
        v.DefinirElastico(ElasticoDesligado, 0, 0);
        v.EscreverMensagem("Cancelar");
        v.FilaComandos.Clear();
    };
    if (c.Estado != 0) {
        terminar();
    } else {
        // At idle the first "CANCELAR" only deselects; the second in a row cancels.
        ++c.Passo;
        if (c.Passo >= 2)
            terminar();
        else
            v.SelecionarTudo(false);
    }
    v.DefinirCursor(CursorNormal);
    v.ComandoSuspenso.Estado = 0;
    v.ElasticoSuspenso = {};
    v.CursorSuspenso = CursorNormal;
    const int n = std::clamp(v.NumVertices, 0, static_cast<int>(std::size(v.VerticesSelecao)));
    for (int i = 0; i < n; ++i)
        v.VerticesSelecao[i] = {};
    v.AtualizarTela();
    return 1;
}

// The states of the view commands that are picked with clicks, kept until "CANCELAR".
void EstadoInterativo(CGfx3D& v, const char* mensagem, std::int32_t estado, std::uint32_t mascara,
                      std::int32_t tipo) {
    v.EscreverMensagem(mensagem);
    v.DefinirEstado(estado, 0, mascara, tipo);
}

} // namespace

int CGfx3D::ComandoInterativo(const std::string& texto) {
    const auto e = [&texto](std::string_view nome) { return plat::IguaisSemCaixa(texto, nome); };
    const std::uint32_t MouseTeclado = EntradaComando::Mouse | EntradaComando::Teclado;

    // Zooms and presets change neither the command state nor the prompt counter: a prompt
    // that waits goes on waiting.
    for (const char* nome : ComandosDeVista) {
        if (e(nome)) {
            ComandoVista(texto);
            return 1;
        }
    }
    if (e("Imprimir")) {
        EstadoInterativo(*this, "Selecione a área de impressão.", ecAreaImpressao, MouseTeclado, 5);
        DefinirCursor(CursorNormal);
        return 1;
    }
    if (e("PAN_MOUSE_ATIVAR")) {
        // The main window parked the running command and left the pressed pixel in RespostaX/Y.
        DefinirEstado(ecPan, 0, EntradaComando::Mouse, 5);
        DefinirCursor(CursorPan);
        Comando.Reservado2 = 2;
        Comando.Passo = 1;
        DefinirElastico(ElasticoPolilinha, static_cast<int>(Comando.RespostaX),
                        static_cast<int>(Comando.RespostaY));
        AtualizarTela();
        return 1;
    }
    if (e("PAN_MOUSE_DESATIVAR")) {
        // The release pixel is in RespostaZ and Reais[0].
        EntradaPan(0, Comando.RespostaZ, Comando.Reais[0], " ");
        AtualizarTela();
        return 1;
    }
    if (e("CANCELAR")) return Cancelar(*this);
    if (e("PAN")) {
        EstadoInterativo(*this, "Mover Tela", ecPan, EntradaComando::Mouse, 5);
        DefinirCursor(CursorPan);
        DefinirElastico(ElasticoDesligado, 0, 0);
        AtualizarTela();
        return 1;
    }
    if (e("ORBIT")) {
        EstadoInterativo(*this, "Rotacionar Estrutura", ecOrbitar, EntradaComando::Mouse, 5);
        DefinirCursor(CursorOrbita);
        DefinirElastico(ElasticoOrbita, 0, 0);
        AtualizarTela();
        return 1;
    }
    if (e("UCS")) {
        EstadoInterativo(*this, "Definir UCS", ecUcs, MouseTeclado, 4);
        return 1;
    }
    if (e("ZBOX")) {
        EstadoInterativo(*this, "Zoom por janela", ecZoomJanela, MouseTeclado, 5);
        DefinirCursor(CursorZoomJanela);
        DefinirElastico(ElasticoDesligado, 0, 0);
        AtualizarTela();
        return 1;
    }

    return 0;
}
