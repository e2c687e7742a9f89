// The geometry page's command handler and its drawing and deleting commands. Every command
// stores itself as the last command, asks through the blocking prompts, takes its one undo
// snapshot only once every answer is in, changes the model, refreshes it and ends.
#include "C_Gfx3D.h"

#include <cmath>
#include <vector>

#include "Texto.h"
#include "U_unidades.h"

namespace {

using AcaoGeometria = int (*)(CGfx3D& v, const std::string& texto);

// One row of the command table. The actions share one signature so that a command and its variant,
// such as Mover and Esticar, can sit in it as two thin functions that differ only in the fixed
// argument they pass on.
struct LinhaGeometria {
    const char* Nome;
    AcaoGeometria Acao; // null: the command is not offered by this build; the text goes on
};

int Linha(CGfx3D& v, const std::string&) {
    return v.ComandoLinha();
}
int UnirNos(CGfx3D& v, const std::string&) {
    return v.ComandoUnirNos();
}
// The typed text goes along because ComandoApagar stores it as the last command: ERASE and
// SUPERERASE share one body and still leave different names there.
int Apagar(CGfx3D& v, const std::string& t) {
    return v.ComandoApagar(t, false);
}
int SuperApagar(CGfx3D& v, const std::string& t) {
    return v.ComandoApagar(t, true);
}
int Ortogonal(CGfx3D& v, const std::string&) {
    return v.ComandoOrtogonal();
}
int Mover(CGfx3D& v, const std::string&) {
    return v.ComandoMover(false);
}
int Esticar(CGfx3D& v, const std::string&) {
    return v.ComandoMover(true);
}
int Copiar(CGfx3D& v, const std::string&) {
    return v.ComandoCopiar();
}
int Rotacionar(CGfx3D& v, const std::string&) {
    return v.ComandoRotacionar(false);
}
int Rotacionar3D(CGfx3D& v, const std::string&) {
    return v.ComandoRotacionar(true);
}
int Escalar(CGfx3D& v, const std::string&) {
    return v.ComandoEscalar();
}
int Espelhar(CGfx3D& v, const std::string&) {
    return v.ComandoEspelhar(false);
}
int Espelhar3D(CGfx3D& v, const std::string&) {
    return v.ComandoEspelhar(true);
}
int ArrayBarras(CGfx3D& v, const std::string&) {
    return v.ComandoArray();
}
int Inverter(CGfx3D& v, const std::string&) {
    return v.ComandoInverter();
}
int Dividir(CGfx3D& v, const std::string&) {
    return v.ComandoDividir();
}
int Unir(CGfx3D& v, const std::string&) {
    return v.ComandoUnir();
}

int Propriedades(CGfx3D& v, const std::string&) {
    return v.ComandoPropriedadesBarras();
}
int CoordenadasNos(CGfx3D& v, const std::string&) {
    return v.ComandoCoordenadasNos();
}
int Vinculos(CGfx3D& v, const std::string&) {
    return v.ComandoVinculos();
}
int SemiRigidos(CGfx3D& v, const std::string&) {
    return v.ComandoSemiRigidos();
}
int Descontinuidade(CGfx3D& v, const std::string&) {
    return v.ComandoDescontinuidade();
}
int CopiarPropriedades(CGfx3D& v, const std::string&) {
    return v.ComandoCopiarPropriedades();
}
int CopiarPlano(CGfx3D& v, const std::string&) {
    return v.ComandoCopiarPlano();
}
int RenumerarBarras(CGfx3D& v, const std::string&) {
    return v.ComandoRenumerar(false);
}
int RenumerarNos(CGfx3D& v, const std::string&) {
    return v.ComandoRenumerar(true);
}
int Fillet(CGfx3D& v, const std::string&) {
    return v.ComandoFillet();
}
int Break(CGfx3D& v, const std::string&) {
    return v.ComandoBreak();
}
int TJunta(CGfx3D& v, const std::string&) {
    return v.ComandoTJunta();
}
int Estender(CGfx3D& v, const std::string&) {
    return v.ComandoEstender();
}
int AdicionarNo(CGfx3D& v, const std::string&) {
    return v.ComandoAdicionarNo();
}
int Offset(CGfx3D& v, const std::string&) {
    return v.ComandoOffset();
}
int NovoDiafragma(CGfx3D& v, const std::string&) {
    return v.ComandoNovoDiafragma();
}
int DesfazerDiafragmas(CGfx3D& v, const std::string&) {
    return v.ComandoDesfazerDiafragmas();
}
int CentralizarDiafragma(CGfx3D& v, const std::string&) {
    return v.ComandoCentralizarDiafragma();
}
int LinhaDiafragma(CGfx3D& v, const std::string&) {
    return v.ComandoLinhaDiafragma();
}
int AdicionarEixo(CGfx3D& v, const std::string&) {
    return v.ComandoAdicionarEixo();
}
int RenomearEixo(CGfx3D& v, const std::string&) {
    return v.ComandoRenomearEixo();
}
int AlturaEixos(CGfx3D& v, const std::string&) {
    return v.ComandoAlturaEixos();
}
int RenomearEixos(CGfx3D& v, const std::string&) {
    return v.ComandoRenomearEixos();
}

// The page's commands in the order of their tests.
constexpr LinhaGeometria TabelaGeometria[] = {
    {"xza", &UnirNos},
    {"NovoDR", &NovoDiafragma},
    {"DRTREL", &DesfazerDiafragmas},
    {"DR_PontoMedio", &CentralizarDiafragma},
    {"DR_AddLinha", &LinhaDiafragma},
    {"COPY_PLANO", &CopiarPlano},
    {"FILLET", &Fillet},
    {"BREAK", &Break},
    {"TRIM_", &TJunta},
    {"TRIM", &Estender},
    {"LINE", &Linha},
    {"NSR", &SemiRigidos},
    {"ERASE", &Apagar},
    {"SUPERERASE", &SuperApagar},
    {"ADDPONTO", &AdicionarNo},
    {"DIV", &Dividir},
    {"UNIR", &Unir},
    {"MOVE", &Mover},
    {"DUP", &Copiar},
    {"ROTATE", &Rotacionar},
    {"ROTATE3D", &Rotacionar3D},
    {"PRO", &Propriedades},
    {"STRETCH", &Esticar},
    {"NOS", &CoordenadasNos},
    {"VINC", &Vinculos},
    {"ARRAY", &ArrayBarras},
    {"MIRROR", &Espelhar},
    {"MIRROR3D", &Espelhar3D},
    {"SCALE", &Escalar},
    {"INVERT", &Inverter},
    {"OFFSET", &Offset},
    {"CP", &CopiarPropriedades},
    {"RENUM", &RenumerarBarras},
    {"RENUMN", &RenumerarNos},
    {"DESCON", &Descontinuidade},
    {"_F8", &Ortogonal},
    {"ADDEIXO", &AdicionarEixo},
    {"RENOMEAREIXO", &RenomearEixo},
    {"ALTURADOSEIXOS", &AlturaEixos},
    {"RENOMEARTODOSEIXOS", &RenomearEixos},
};

// Bar kinds of the pickers (bit 1 << type).
constexpr std::uint32_t TodasAsBarras = 2047;
// 2047 - 256, that is bit 1 << 8 cleared.
constexpr std::uint32_t BarrasExcetoPiso = 1791; // floor bars (type 8) cannot be picked
// 1791 - 1024: bit 1 << 10 is cleared as well as bit 1 << 8.
constexpr std::uint32_t BarrasSemPisoNemDiafragma = 767;
constexpr std::uint32_t SelecaoBarras = EntradaComando::Barras;

constexpr std::uint32_t SelecaoNos = EntradaComando::Nos;
constexpr std::uint32_t SelecaoBarrasEixos = EntradaComando::Barras | EntradaComando::Eixos;

// The result may be null, so callers test it before assigning; without a current layer a new bar
// keeps the layer it was created with.
CLayer* LayerAtual(CGeometria& g) {
    return g.Layers.Layer(g.Layers.GetLayerAtual());
}

// The coordinates are widened to double before they are subtracted, so neither the differences nor
// their squares are rounded to float ahead of the comparison with the node tolerance.
double Distancia(float x1, float y1, float z1, float x2, float y2, float z2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1, dz = double(z2) - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// Returns what the matching command returns, or 0 when no row matches. The rows are tried from the
// top and the first match wins, so the order matters as soon as two rows could accept the same
// text.
int CGfx3D::ComandoGeometria(const std::string& texto) {
    // With the hourglass up no command may start: the current one is ended and the text is not
    // looked up at all, which the caller sees as the same 0 as an unknown text.
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    for (const LinhaGeometria& linha : TabelaGeometria)
        if (linha.Acao && plat::IguaisSemCaixa(texto, linha.Nome)) return linha.Acao(*this, texto);
    return 0;
}

// Two nested loops: the outer one asks for the start of a chain, the inner one adds a bar for each
// further point. Points A, B, C give the bars A-B and B-C. The only ways out are the returns after
// a prompt; closing a chain merely goes back to asking for a new start.
int CGfx3D::ComandoLinha() {
    Comando.Suspenso = 0;
    NomeComando = "LINE";
    UltimoComando = "LINE";
    CGeometria& g = Modelo->Geometria;

    for (;;) {
        // A new chain.
        float p1[3] = {};
        if (PedirPonto("Criar Barra: Ponto Inicial", p1)) return 1;
        // The chain's first node, by identity: a refresh may renumber the nodes.
        std::int32_t idPrimeiro = -1;
        for (;;) {
            float p2[3] = {};
            // 0 is a point to draw to, 1 leaves the command, 2 closes this chain and starts
            // another.
            const int final = PedirPontoFinal("Criar Barra - Ponto Final:", p1, p2);
            if (final == 1) return 1;
            if (final == 2) break;

            // Whether both answers give one node is told before anything is made, so that
            // the snapshot comes before the first change and a refused pair leaves no node.
            CPonto* a = idPrimeiro != -1 ? g.Nos.BuscarPorId(idPrimeiro) : nullptr;
            // Reached on the first bar of a chain, and also when the remembered node no longer
            // exists: the start is then looked up by its coordinates.
            if (!a) a = g.Nos.BuscarNo(p1[0], p1[1], p1[2], ToleranciaNos);
            CPonto* b = g.Nos.BuscarNo(p2[0], p2[1], p2[2], ToleranciaNos);
            // Three cases. Two nodes found: compare them by pointer. None found: the points would
            // share one new node if they lie within the tolerance of each other. Only one found:
            // the other point has no node within the tolerance, so it will get its own.
            bool mesmoNo;
            if (a && b)
                mesmoNo = a == b;
            else if (!a && !b)
                mesmoNo = Distancia(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]) <= ToleranciaNos;
            else
                mesmoNo = false;

            // A refused pair takes no snapshot and makes no bar, but the chain goes on: idPrimeiro
            // still names the node the next bar starts from, if there was one. Each bar made has a
            // snapshot of its own, so the bars of a chain are undone one at a time.
            if (!mesmoNo) {
                SalvarDesfazer();
                const int no1 =
                    a ? a->Numero : g.Nos.DefinirOuAdicionarNo(-1, p1[0], p1[1], p1[2], ToleranciaNos);
                const int no2 = g.Nos.DefinirOuAdicionarNo(-1, p2[0], p2[1], p2[2], ToleranciaNos);
                // The Id must be read here: no2 is a place in the list and holds only until
                // ModeloAlterado below.
                const std::int32_t idSegundo = g.Nos.No(no2)->Id;
                const int numero = g.Barras.AdicionarBarra(-1, no1, no2);
                if (CLinha* barra = g.Barras.Barra(numero)) {
                    if (CLayer* layer = LayerAtual(g)) barra->Layer = layer;
                }
                ModeloAlterado(1);
                idPrimeiro = idSegundo;
            }
            DefinirElastico(0, 0, 0);
            AtualizarTela();
            // The end just given is the start of the next bar.
            p1[0] = p2[0];
            p1[1] = p2[1];
            p1[2] = p2[2];
        }
    }
}

// Asks for the end of a bar whose start is already known. Returns 0 with the point in fim, 1 when
// the command is to end, and 2 when the chain is to close; RespostaInteira equal to 1 tells the
// last two apart. On 1 and 2 the caller must not use fim.
int CGfx3D::PedirPontoFinal(std::string_view pergunta, const float inicio[3], float fim[3]) {
    // The rubber line follows the pointer only while the final point is asked; other
    // commands' prompts must not inherit it.
    struct RestaurarElastico {
        // A reference to the view's own flag, so the destructor switches the rubber line off again
        // on each of the three returns.
        std::uint8_t& sem;
        ~RestaurarElastico() { sem = 1; }
    } restaurar{SemLinhaElastica};
    SemLinhaElastica = 0;
    Comando.RespostaX = inicio[0];
    Comando.RespostaY = inicio[1];
    Comando.RespostaZ = inicio[2];
    if (!PedirPonto(pergunta, fim)) return 0;
    if (Comando.RespostaInteira != 1) return 1;
    // The old line is wiped here because the caller goes straight on to ask for a new starting
    // point.
    DefinirElastico(0, 0, 0);
    AtualizarTela();
    return 2;
}

// Joins every pair of the selected nodes with a bar of type 3, the type AvisarFlecha counts as a
// truss bar. With n nodes that is up to n(n-1)/2 bars: 4 nodes give 6. Fewer than two nodes give
// none.
int CGfx3D::ComandoUnirNos() {
    UltimoComando = "xza";
    if (SelecionarEntidades("Selecione nós", SelecaoNos, TodasAsBarras)) return 1;
    CGeometria& g = Modelo->Geometria;
    g.Nos.PrepararEdicao();
    SalvarDesfazer();

    const std::string forca = UnidadeParaTexto(UnidadeForcaAtual);
    const std::string area = UnidadeParaTexto(UnidadeComprimentoAtual) + "2";
    // The starting stiffness and area are fixed in kgf and cm and converted to the current units,
    // since the bars hold model units. With metres, 100 cm2 is stored as 0.01 m2.
    const auto modulo = static_cast<float>(ConverterUnidades("kgf", "cm2", forca, area, 20000000.0L));
    const auto secao = static_cast<float>(ConverterUnidades("", "cm2", "", area, 100.0L));
    CLayer* layer = LayerAtual(g);

    // The nodes are gathered first so that pairs can be taken by index, without walking the node
    // list while bars are being added.
    std::vector<CPonto*> selecionados;
    for (CEntidade* e : g.Nos)
        if (e->Selecionado) selecionados.push_back(static_cast<CPonto*>(e));
    {
        // Every pair of the selected nodes: one batch finds the bars already there by their nodes.
        CLoteGeometria lote(g.Nos, g.Barras);
        for (std::size_t i = 0; i < selecionados.size(); ++i) {
            // Starting at i + 1 takes each pair once and never pairs a node with itself.
            for (std::size_t j = i + 1; j < selecionados.size(); ++j) {
                // A bar already between the two nodes is left as it is, with its own type,
                // stiffness and area.
                if (g.Barras.BarraEntre(selecionados[i], selecionados[j])) continue;
                CLinha* barra = g.Barras.Barra(
                    g.Barras.AdicionarBarra(-1, selecionados[i]->Numero, selecionados[j]->Numero));
                if (!barra) continue;
                barra->Tipo = 3;
                barra->ModuloElasticidade = modulo;
                barra->Dimensionamento->Area = secao;
                if (layer) barra->Layer = layer;
            }
        }
    }
    // The batch has closed with its block by now, before the command's end refreshes the model.
    FinalizarComandoAlterado(0);
    return 1;
}

// Deletes the selected bars and axes. todasAsBarras only widens what the picker accepts, from 1791
// to 2047, which lets floor bars be taken too.
int CGfx3D::ComandoApagar(const std::string& texto, bool todasAsBarras) {
    // The bars after one deleted move up a place, under a plug-in that names them by their places.
    if (RecusarTrocaDoModelo()) return 1;
    UltimoComando = texto;
    if (SelecionarEntidades("Selecione barras para apagar", SelecaoBarrasEixos,
                            todasAsBarras ? TodasAsBarras : BarrasExcetoPiso))
        return 1;
    CGeometria& g = Modelo->Geometria;
    bool apagou = false;
    // The snapshot waits until something of this kind is known to be selected, so a command that
    // deletes nothing leaves no undo step.
    if (g.Barras.ContarSelecionados() > 0) {
        SalvarDesfazer();
        g.Barras.ExcluirSelecionados();
        // The loads go with their bar and with the loose nodes freed after it.
        Modelo->Carregamentos.Concentradas.RemoverOrfas();
        Modelo->Carregamentos.Distribuidas.RemoverOrfas();
        apagou = true;
    }
    if (g.Eixos.ContarSelecionados() > 0) {
        SalvarDesfazer();
        g.Eixos.ExcluirSelecionados();
        apagou = true;
    }
    // The model is refreshed only if something went.
    if (apagou)
        FinalizarComandoAlterado();
    else
        FinalizarComando();
    return 1;
}

// Toggles the mode. Switching it on also turns the view to the plane in PlanoOrto, where values
// other than 1 to 3 leave the view alone; switching it off keeps the current view. The model is
// not touched, so there is no snapshot, and the last command stays what it was.
int CGfx3D::ComandoOrtogonal() {
    Orto = Orto ? 0 : 1;
    if (!Orto) {
        EscreverMensagem("Desabilitado o modo ortogonal");
    } else {
        EscreverMensagem("Habilitado o modo ortogonal");
        switch (PlanoOrto) {
        case 1:
            ComandoVista("PROJ_XY");
            break;
        case 2:
            ComandoVista("PROJ_XZ");
            break;
        case 3:
            ComandoVista("PROJ_YZ");
            break;
        default:
            break;
        }
    }
    EnviarMensagemGfx("UPDATE_ORTHO", nullptr);
    return 1;
}

// Divides the selected bars into equal counts of parts. The checks run over the whole selection
// before the snapshot, so a refusal leaves both the model and the undo list as they were.
int CGfx3D::ComandoDividir() {
    UltimoComando = "DIV";
    if (SelecionarEntidades("Selecione barras para Dividir", SelecaoBarras, BarrasSemPisoNemDiafragma))
        return 1;
    std::int32_t partes = 0;
    if (PedirInteiro("Dividir em N partes", partes)) return 1;
    CGeometria& g = Modelo->Geometria;
    if (g.Barras.ContarSelecionados() == 0) {
        EscreverMensagem("Não foram selecionadas barras.");
        FinalizarComando();
        return 1;
    }
    // Parts within the node tolerance would be bars without length: nothing is divided.
    for (CEntidade* e : g.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        // A bar of length 6 in 4 parts gives 1.5, which must exceed the tolerance; one bar that
        // fails refuses the whole command. Testing partes >= 2 first keeps zero and negative
        // counts out of the division, and the negated comparison also refuses a length that is not
        // a number.
        if (b->Selecionado && partes >= 2 && !(double(b->Comprimento()) / partes > ToleranciaNos)) {
            RecusarComando("As partes ficariam curtas demais: nada foi dividido.");
            FinalizarComando();
            return 1;
        }
    }
    // The bar count before and after tells whether anything was divided, and so whether a refresh
    // is due.
    const int antes = g.Barras.Count();
    SalvarDesfazer();
    Modelo->DividirBarrasSelecionadas(partes);
    if (g.Barras.Count() != antes)
        FinalizarComandoAlterado();
    else
        FinalizarComando();
    return 1;
}

// Joins the selected bars in two passes over the same routine: called with true it only answers
// whether there is something to join, called with false it does the joining. The snapshot sits
// between them, so a selection with nothing to join costs no undo step.
int CGfx3D::ComandoUnir() {
    // The bars joined into one leave the list, moving the ones after them.
    if (RecusarTrocaDoModelo()) return 1;
    UltimoComando = "UNIR";
    if (SelecionarEntidades("Selecione barras para Unir", SelecaoBarras, BarrasSemPisoNemDiafragma)) return 1;
    CGeometria& g = Modelo->Geometria;
    if (Modelo->UnirBarrasSelecionadas(true)) {
        SalvarDesfazer();
        const int antes = g.Barras.Count();
        Modelo->UnirBarrasSelecionadas(false);
        // Loads left without their bar are removed before the refresh.
        Modelo->Carregamentos.Concentradas.RemoverOrfas();
        Modelo->Carregamentos.Distribuidas.RemoverOrfas();
        if (g.Barras.Count() != antes) {
            FinalizarComandoAlterado(1);
            return 1;
        }
    }
    FinalizarComando();
    return 1;
}
