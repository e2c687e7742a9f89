#pragma once
// Headless harness of the command interpreter. The fixture stands in for the main window: it
// owns a view on an 800 x 600 drawing box (plan view, one pixel per model unit, model origin
// at the box's centre), records the message window and the prompt label, and routes the
// inputs of a script as the main window routes the user's:
//
//     Executar({"LINE", "0,0,0", "600,0,0", "ENTER"});
//     Executar({"DIST", Clique(400, 300), Esc()});
//
// Plain texts are lines typed in the command line; Esc(), Clique(), CliqueDireito(),
// Arrastar(), ArrastarMeio(), Mover(), Botao() and Tarefa() give the other inputs. The whole
// script goes into the input FIFO and runs; a blocking prompt takes the inputs one per turn.
// A script that runs dry while a prompt waits fails the test and cancels the prompt (Esc),
// so a test never hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_CamadaCargas.h"
#include "CanvasImagem.h"
#include "FilaEntrada.h"
#include "Numeros.h"
#include "Gfx3DTeste.h"
#include "Texto.h"

// The main window's message window: a text that begins with a backspace is appended to the
// last line; nothing is written while the echo option is off; beyond 10000 lines the first
// line goes, before each write.
class JanelaMensagensTeste {
public:
    static constexpr std::size_t MaximoLinhas = 10000;

    void Escrever(const std::string& texto) {
        if (Linhas.size() > MaximoLinhas) Linhas.pop_front();
        if (Exibir && !Exibir->EcoMensagens) return;
        if (!texto.empty() && texto[0] == '\b') {
            if (Linhas.empty()) Linhas.emplace_back();
            Linhas.back() += texto.substr(1);
        } else {
            Linhas.push_back(texto);
        }
    }
    bool Contem(std::string_view linha) const {
        for (const std::string& l : Linhas)
            if (l == linha) return true;
        return false;
    }
    // The lines written since the mark.
    std::vector<std::string> Desde(std::size_t marca) const {
        return {Linhas.begin() + static_cast<std::ptrdiff_t>(std::min(marca, Linhas.size())), Linhas.end()};
    }
    void Limpar() { Linhas.clear(); }

    std::deque<std::string> Linhas;
    const CExibir* Exibir = nullptr; // the echo switch
};

// One step of a script: one or more inputs.
struct ItemRoteiro {
    ItemRoteiro(const char* texto) : ItemRoteiro(std::string(texto)) {}
    ItemRoteiro(std::string texto) { Entradas.push_back(plat::Entrada::ComandoTexto(std::move(texto))); }
    ItemRoteiro(plat::Entrada entrada) { Entradas.push_back(std::move(entrada)); }
    ItemRoteiro(std::initializer_list<plat::Entrada> entradas) : Entradas(entradas) {}

    std::vector<plat::Entrada> Entradas;
};

// Two steps as one.
inline ItemRoteiro operator+(ItemRoteiro a, const ItemRoteiro& b) {
    a.Entradas.insert(a.Entradas.end(), b.Entradas.begin(), b.Entradas.end());
    return a;
}

inline plat::Entrada EntradaMouse(plat::TipoEntrada tipo, plat::BotaoEntrada botao, int x, int y) {
    return plat::Entrada::Mouse(tipo, botao, x, y);
}

// Esc in the command line.
inline ItemRoteiro Esc() {
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Esc;
    return e;
}
// The pointer moves to the pixel (and the node under it becomes the snap node).
inline ItemRoteiro Mover(int x, int y) {
    return EntradaMouse(plat::TipoEntrada::Mover, plat::BotaoEntrada::Nenhum, x, y);
}
// Left button: move there, press and release on the same pixel.
inline ItemRoteiro Clique(int x, int y) {
    using plat::BotaoEntrada;
    using plat::TipoEntrada;
    return {EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x, y),
            EntradaMouse(TipoEntrada::Pressionar, BotaoEntrada::Esquerdo, x, y),
            EntradaMouse(TipoEntrada::Soltar, BotaoEntrada::Esquerdo, x, y)};
}
inline ItemRoteiro CliqueDireito(int x, int y) {
    using plat::BotaoEntrada;
    using plat::TipoEntrada;
    return {EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x, y),
            EntradaMouse(TipoEntrada::Pressionar, BotaoEntrada::Direito, x, y),
            EntradaMouse(TipoEntrada::Soltar, BotaoEntrada::Direito, x, y)};
}
// Left button pressed at the first pixel and released at the second.
inline ItemRoteiro Arrastar(int x1, int y1, int x2, int y2) {
    using plat::BotaoEntrada;
    using plat::TipoEntrada;
    return {EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x1, y1),
            EntradaMouse(TipoEntrada::Pressionar, BotaoEntrada::Esquerdo, x1, y1),
            EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x2, y2),
            EntradaMouse(TipoEntrada::Soltar, BotaoEntrada::Esquerdo, x2, y2)};
}
inline ItemRoteiro ArrastarMeio(int x1, int y1, int x2, int y2) {
    using plat::BotaoEntrada;
    using plat::TipoEntrada;
    return {EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x1, y1),
            EntradaMouse(TipoEntrada::Pressionar, BotaoEntrada::Meio, x1, y1),
            EntradaMouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x2, y2),
            EntradaMouse(TipoEntrada::Soltar, BotaoEntrada::Meio, x2, y2)};
}
// A button or menu item with its command text.
inline ItemRoteiro Botao(std::string texto) {
    plat::Entrada e = plat::Entrada::ComandoTexto(std::move(texto));
    e.Tipo = plat::TipoEntrada::Botao;
    return e;
}
// Work run in its turn among the inputs: checks of the state between two inputs.
inline ItemRoteiro Tarefa(std::function<void()> tarefa) {
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Tarefa;
    e.Tarefa = std::move(tarefa);
    return e;
}

class HarnessComandos : public Gfx3DTeste {
protected:
    static constexpr int Largura = 800, Altura = 600;

    void SetUp() override {
        Gfx3DTeste::SetUp();
        AplicacaoDeTeste();
        v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        v->OnEscreverMensagem = [this](const std::string& texto) { Mensagens.Escrever(texto); };
        v->OnMensagemGfx = [this](const std::string& nome, const void* argumento) -> int {
            Pedidos.push_back(nome);
            if (nome == "CMD_CONSOLE" && argumento) Prompt = static_cast<const char*>(argumento);
            return 0;
        };
        Mensagens.Exibir = v->Exibir.get();
        v->CanvasTela = &tela;
        v->AposCamadaCargasMantida = [this] {
            if (ConferirCamadaCargas) ConferirCamadaMantida();
        };
        v->DesenhoAtivo = 1;
        v->Redimensionar(0, Largura, 0, Altura);
        v->CentralizarOrigem();
        v->Escala = -100.0f;
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(v->Escala), 0, 0, 0);

        plat::FilaEntrada& fila = plat::Entradas();
        fila.Limpar();
        fila.DefinirProcessador([this](const plat::Entrada& e) { Processar(e); });
        fila.DefinirFuncaoSeca([this](plat::FilaEntrada& f) { Secou(f); });
    }

    void TearDown() override {
        plat::FilaEntrada& fila = plat::Entradas();
        fila.DefinirProcessador(nullptr);
        fila.DefinirFuncaoSeca(nullptr);
        fila.Limpar();
        v.reset();
        Gfx3DTeste::TearDown();
    }

    // Feeds the script to the input FIFO and runs it to its end.
    void Executar(std::initializer_list<ItemRoteiro> roteiro) { Executar(std::vector<ItemRoteiro>(roteiro)); }
    void Executar(const std::vector<ItemRoteiro>& roteiro) {
        for (const ItemRoteiro& item : roteiro)
            for (const plat::Entrada& e : item.Entradas)
                plat::Entradas().Adicionar(e);
        secas_ = 0;
        plat::Entradas().Esvaziar();
    }

    // --- The model
    CGeometria& Geo() { return v->Modelo->Geometria; }
    // A bar between two model points; its position in the bar list.
    int Barra(float x1, float y1, float z1, float x2, float y2, float z2, int tipo = 3) {
        const int i = Geo().Barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2);
        if (i >= 0) Geo().Barras.Barra(i)->Tipo = tipo;
        return i;
    }
    // "x1 y1 z1 - x2 y2 z2" of every bar in list order, to the hundredth.
    std::vector<std::string> CoordenadasBarras() {
        const auto r2 = [](float x) { return std::round(double(x) * 100.0) / 100.0 + 0.0; };
        std::vector<std::string> r;
        for (CEntidade* e : Geo().Barras) {
            auto* b = static_cast<CLinha*>(e);
            r.push_back(plat::FormatarC("%g %g %g - %g %g %g", r2(b->NoInicial->X), r2(b->NoInicial->Y),
                                        r2(b->NoInicial->Z), r2(b->NoFinal->X), r2(b->NoFinal->Y),
                                        r2(b->NoFinal->Z)));
        }
        return r;
    }
    // The drawing-box pixel of a model point.
    std::pair<int, int> Pixel(float x, float y, float z) {
        v->Projetar(x, y, z);
        return {v->JanelaEsquerda + static_cast<int>(x), v->JanelaTopo + static_cast<int>(y)};
    }
    // Draws the scene, which marks the nodes on screen (the snap and the pickers read it).
    void Desenhar() { v->AtualizarTela(); }
    // The bytes of the project file the model is saved as (`nome`.bw3 in the test's folder):
    // what the project keeps, without the picture's marks of a snapshot.
    std::string ProjetoGravado(const std::string& nome) {
        const std::string arquivo = raiz + "/" + nome + ".bw3";
        EXPECT_TRUE(v->SalvarNativo(arquivo));
        std::string bytes;
        EXPECT_TRUE(plat::LerArquivoInteiro(arquivo, bytes));
        return bytes;
    }
    // The screen as the user sees it.
    const QImage& Tela() const { return tela.Imagem(); }

    // --- What the main window saw
    JanelaMensagensTeste Mensagens;
    std::string Prompt = "Comando:";
    std::vector<std::string> Pedidos;                    // every named request, in order
    std::vector<std::pair<std::string, int>> Resultados; // typed texts and the interpreter's answer
    // Inputs are handled as in the main window, but a dry script fails the test only when this is set.
    bool FalharAoSecar = true;
    // Every drawing of the loads page by its kept layer is compared, pixel for pixel, with a full
    // drawing of the layer over the same picture, so every test that changes something with the
    // loads page shown checks the layer's key. It draws the layer twice: a test timing the
    // drawing turns it off, and QM_SEM_CONFERIR_CAMADA=1 in the environment turns it off for a
    // run that measures what it costs.
    bool ConferirCamadaCargas = !std::getenv("QM_SEM_CONFERIR_CAMADA");
    int CamadasConferidas = 0; // how many kept-layer drawings were compared
    int Secas = 0;

    std::unique_ptr<CGfx3D> v;

private:
    // The line typed in the command line (Space or Enter).
    void Digitar(std::string texto) {
        texto = plat::Aparar(texto);
        const std::string enviado = texto.empty() ? "ENTER" : texto;
        const int r = v->ExecutarComando(enviado, plat::OrigemTeclado);
        Resultados.emplace_back(enviado, r);
        if (r == 0 && Prompt == "Comando:")
            Mensagens.Escrever("Comando fora de contexto: " + plat::MaiusculasAnsi(texto));
    }

    // InfoNoCursor's rule: the last node on a drawn bar within 10 pixels in x and y.
    void Encaixar(int x, int y) {
        CPonto* achado = nullptr;
        for (CEntidade* e : Geo().Nos) {
            auto* no = static_cast<CPonto*>(e);
            if (no->Aux > 0 && std::abs(no->TelaX - (x - v->JanelaEsquerda)) < 10 &&
                std::abs(no->TelaY - (y - v->JanelaTopo)) < 10)
                achado = no;
        }
        v->NoCursor = achado;
    }

    void Processar(const plat::Entrada& e) {
        using plat::BotaoEntrada;
        using plat::TipoEntrada;
        sComando& c = v->Comando;
        switch (e.Tipo) {
        case TipoEntrada::Texto:
            Digitar(e.Texto);
            break;
        case TipoEntrada::Esc:
            v->ExecutarComando("CANCELAR", plat::OrigemTeclado);
            break;
        case TipoEntrada::Botao:
            // The zoom-window, pan and orbit buttons park the running command first.
            if (plat::IguaisSemCaixa(e.Texto, "ZBOX") || plat::IguaisSemCaixa(e.Texto, "PAN") ||
                plat::IguaisSemCaixa(e.Texto, "ORBIT"))
                v->SuspenderComando();
            Resultados.emplace_back(e.Texto, v->ExecutarComando(e.Texto, plat::OrigemTeclado));
            break;
        case TipoEntrada::Mover:
            v->UltimoMouse = {e.X, e.Y};
            Encaixar(e.X, e.Y);
            v->ExibirBuffer();
            break;
        case TipoEntrada::Pressionar:
            if (e.Botao == BotaoEntrada::Direito) {
                c.BotaoMouse = 16;
                v->ExecutarComando("ENTER", plat::OrigemMouse);
            } else if (e.Botao == BotaoEntrada::Meio) {
                v->SuspenderComando();
                c.RespostaX = static_cast<float>(e.X);
                c.RespostaY = static_cast<float>(e.Y);
                c.Estado = ecPan;
                v->ExecutarComando("PAN_MOUSE_ATIVAR", plat::OrigemMouse);
            } else if (e.Botao == BotaoEntrada::Esquerdo) {
                c.BotaoMouse = 32;
                v->ExecutarComando(std::to_string(e.X) + "," + std::to_string(e.Y), plat::OrigemMouse);
            }
            c.BotaoMouse = 0;
            if (e.Botao == BotaoEntrada::Esquerdo)
                v->RedesenharAposPressionar();
            else
                v->Redesenhar();
            break;
        case TipoEntrada::Soltar:
            if (e.Botao == BotaoEntrada::Esquerdo) {
                v->ExecutarComando("__MUP," + std::to_string(e.X) + "," + std::to_string(e.Y),
                                   plat::OrigemMouse);
            } else if (e.Botao == BotaoEntrada::Meio && c.Estado == ecPan) {
                c.RespostaZ = static_cast<float>(e.X);
                c.Reais[0] = static_cast<float>(e.Y);
                v->ExecutarComando("PAN_MOUSE_DESATIVAR", plat::OrigemMouse);
                v->AtualizarTela();
                v->ReativarComando();
            }
            break;
        case TipoEntrada::Tarefa:
            if (e.Tarefa) e.Tarefa();
            break;
        }
    }

    // The picture the kept layer left against the layer drawn in full over the picture under it;
    // the kept one stays on the buffer, as the program shows it.
    void ConferirCamadaMantida() {
        const CCamadaCargas* camada = v->CamadaCargas();
        QImage& imagem = v->Buffer->Imagem();
        if (!camada || camada->Sob().size() != imagem.size() || camada->Sob().format() != imagem.format()) {
            ADD_FAILURE() << "the kept loads layer left no picture under its loads";
            return;
        }
        ++CamadasConferidas;
        const QImage mantida = imagem.copy();
        const auto copiar = [&imagem](const QImage& fonte) {
            const auto bytes = static_cast<std::size_t>(fonte.bytesPerLine());
            for (int y = 0; y < fonte.height(); ++y)
                std::memcpy(imagem.scanLine(y), fonte.constScanLine(y), bytes);
        };
        copiar(camada->Sob());
        v->CacheCargas = false;
        v->DesenharCamadaCargas();
        v->CacheCargas = true;
        int diferentes = 0, esquerda = imagem.width(), topo = imagem.height(), direita = -1, base = -1;
        for (int y = 0; y < imagem.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(mantida.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
            for (int x = 0; x < imagem.width(); ++x) {
                if (a[x] == b[x]) continue;
                ++diferentes;
                esquerda = std::min(esquerda, x), direita = std::max(direita, x);
                topo = std::min(topo, y), base = std::max(base, y);
            }
        }
        copiar(mantida);
        if (diferentes > 0)
            ADD_FAILURE() << "the kept loads layer differs from a full drawing in " << diferentes
                          << " pixels, between (" << esquerda << ", " << topo << ") and (" << direita << ", "
                          << base << ")";
    }

    void Secou(plat::FilaEntrada& fila) {
        ++Secas;
        if (FalharAoSecar)
            ADD_FAILURE() << "the script ran dry while the prompt \"" << Prompt << "\" waits (state "
                          << v->Comando.Estado << "); the prompt is cancelled";
        // A command that keeps asking after every cancel would never let go.
        if (++secas_ > 20) throw std::runtime_error("the script ran dry and the prompts would not let go");
        plat::Entrada esc;
        esc.Tipo = plat::TipoEntrada::Esc;
        fila.Adicionar(esc);
    }

    plat::CanvasImagem tela{Largura + 20, Altura + 20};
    int secas_ = 0;
};
