// The entry worker behind the exports: module options, loading the exchange record into the
// wizard, the modal run with its copy-back, and the replay of stored answers.
#include "U_Redad.h"

#include "Arquivos.h"
#include "F_PressaoDin.h"
#include "MotorVento.h"
#include "S_DadosRedad.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace zefira {

namespace {

// Shared by the whole module and kept between calls: ExecutaRedad changes it when called without a
// record, and later wizards find the settings as they were left.
OpcoesModuloZefira g_opcoes;
// Empty means that no folder was set, and PastaDoModulo then looks one up at each call.
std::string g_pastaModulo;

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// A text field of the record, read only up to its own size.
template <std::size_t N> std::string TextoCampo(const char (&campo)[N]) {
    return std::string(campo, strnlen(campo, N));
}

double Le(TFrm_PDin& f, QLineEdit* e) {
    return f.LeValorNumerico(e, true, 0.0, true);
}

// The shortest text that reads back as the same double, so that a replay computes with the
// very inputs the factors came from (a NaN reads "NAN", which the reader refuses).
std::string TextoExato(double v) {
    if (!std::isfinite(v)) return FormataNumero(v, "0.00");
    char buf[64];
    // Tries ever more decimals until the text reads back equal: 12.5 fails as "12" and passes as
    // "12.5". A value such as 1e300 does not fit the buffer, so its cut text never matches and the
    // 17 significant digits below, enough for any double, are used.
    for (int casas = 0; casas <= 17; ++casas) {
        std::snprintf(buf, sizeof buf, "%.*f", casas, v); // LC_NUMERIC is "C"
        if (std::strtod(buf, nullptr) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The record's number in the picture the wizard shows, unless that would change it.
std::string TextoRegistro(double v, const char* picture) {
    // With two decimals 12.345 would lose its last digit, so it is shown as "12.345" instead of
    // being rounded.
    const std::string t = FormataNumero(v, picture);
    return std::isfinite(v) && std::strtod(t.c_str(), nullptr) == v ? t : TextoExato(v);
}

// The list must hold at least one value, since the first is read before the loop starts.
double MaiorDe(std::initializer_list<double> valores) {
    auto it = valores.begin();
    double m = *it;
    for (++it; it != valores.end(); ++it)
        m = MaiorEmModulo(m, *it);
    return m;
}

} // namespace

OpcoesModuloZefira& OpcoesModulo() {
    return g_opcoes;
}

std::string PastaDoModulo() {
    if (!g_pastaModulo.empty()) return g_pastaModulo;
    // This function's own address tells the platform which loaded module is meant, so a library
    // can get its own folder and not that of the calling program. The program's folder is only the
    // fallback.
    std::string pasta = plat::PastaDoModulo(reinterpret_cast<const void*>(&PastaDoModulo));
    if (pasta.empty()) pasta = plat::PastaPrograma();
    return pasta;
}

void DefinirPastaDoModulo(std::string_view pasta) {
    g_pastaModulo = std::string(pasta);
    // Keeps a separator at the end, so "/opt/x" is stored as "/opt/x/". An empty text gets none,
    // as it has to stay empty to bring back the lookup.
    if (!g_pastaModulo.empty() && g_pastaModulo.back() != '/' && g_pastaModulo.back() != '\\')
        g_pastaModulo.push_back('/');
}

// Answers a null image both when the file cannot be read and when its bytes are not a picture Qt
// can decode, so callers need to test only isNull.
QImage CarregarImagemModulo(std::string_view relativo) {
    std::string dados;
    if (!plat::LerArquivoInteiro(plat::JuntarCaminho(PastaDoModulo(), relativo), dados)) return {};
    QImage img;
    img.loadFromData(reinterpret_cast<const uchar*>(dados.data()), static_cast<int>(dados.size()));
    return img;
}

// Searches depth first, starting with the root itself, and stops at the first match in child
// order. The name must match exactly, including case.
QObject* AchaComponente(QObject* raiz, std::string_view nome) {
    if (!raiz) return nullptr;
    if (plat::QStringParaAnsi(raiz->objectName()) == nome) return raiz;
    for (QObject* filho : raiz->children())
        if (QObject* achado = AchaComponente(filho, nome)) return achado;
    return nullptr;
}

void CarregaRegistro(TFrm_PDin& f, const S_DadosRedad& d) {
    const int tipo = d.TipoEdificacao;
    {
        // Silences the tab's change signal, because the tag is not set yet; the change handler is
        // called by hand once it is. A type outside 0 to 3 shows tab 0, while the tag keeps the
        // number as stored.
        const QSignalBlocker bloqueio(f.tabTipoEdificacao);
        f.tabTipoEdificacao->setCurrentIndex(tipo >= 0 && tipo <= 3 ? tipo : 0);
    }
    f.TagTipoEdificacao = tipo;
    f.AtualizaAbaTipo();
    f.tabTipoEdificacaoChange();
    f.txtDimA->setText(Q(TextoRegistro(d.DimA, "0.00")));
    f.txtDimB->setText(Q(TextoRegistro(d.DimB, "0.00")));
    f.txtDimH->setText(Q(TextoRegistro(d.DimH, "0.00")));
    f.txtDimP->setText(Q(TextoRegistro(d.DimP, "0.00")));
    // One record field, DimTetaH1, serves two inputs: it fills H1 for type 2 and Teta for the
    // other types. The radio button is set before its click handler runs, and the input not in use
    // is emptied so that no old value remains in it.
    if (tipo == 2) {
        f.radDimH1->setChecked(true);
        f.radDimTetaClick();
        f.txtDimH1->setText(Q(TextoRegistro(d.DimTetaH1, "0.00")));
        f.txtDimTeta->clear();
    } else {
        f.radDimTeta->setChecked(true);
        f.radDimTetaClick();
        f.txtDimTeta->setText(Q(TextoRegistro(d.DimTetaH1, "0.00")));
        f.txtDimH1->clear();
    }
    f.AtualizaCamposDimensoes();
    f.ArquivoRelatorio = TextoCampo(d.ArquivoRelatorio);
    f.UnidadeComprimento = TextoCampo(d.TextoUnidadeComprimento);
    f.UnidadeForca = TextoCampo(d.TextoUnidadeForca);
    f.Contratante = TextoCampo(d.Contratante);
    f.Cliente = TextoCampo(d.Cliente);
    f.Obra = TextoCampo(d.Obra);
    f.Trabalho = TextoCampo(d.Trabalho);
    f.Responsavel = TextoCampo(d.Responsavel);
}

// Copies results the wizard has already computed and calculates no coefficients anew, so it
// belongs after a completed run.
void GravaResultadosCalculo(TFrm_PDin& f, S_DadosRedad& d) {
    d.CeTelhado0 = f.CeTelhado0;
    d.CeTelhado90 = f.CeTelhado90;
    d.VelocidadeV0 = f.V0;
    d.FatorS1 = f.S1;
    d.FatorS2 = f.S2;
    d.FatorS3 = f.S3;
    // The dominant-opening options, the openings and the user's values give one value per
    // direction.
    if (f.OpcaoSelecionada(19, 22) || f.Opcao(24) || f.Opcao(25)) {
        d.Cpi0 = f.Cpi[0];
        d.Cpi90 = f.Cpi[1];
    } else {
        // Two alternatives rather than two directions: the governing one serves both.
        d.Cpi0 = d.Cpi90 = MaiorEmModulo(f.Cpi[0], f.Cpi[1]);
    }
    // A PdinKgf of 60 is stored as 0.6.
    d.PressaoDinamica = f.PdinKgf * 0.01;
    d.Ca0 = f.Ca[0];
    d.Ca90 = f.Ca[1];
}

void GravaRespostas(TFrm_PDin& f, S_DadosRedad& d) {
    d.DimA = Le(f, f.txtDimA);
    d.DimB = Le(f, f.txtDimB);
    d.DimA1 = Le(f, f.txtDimA1);
    d.DimA2 = Le(f, f.txtDimA2);
    d.DimB1 = Le(f, f.txtDimB1);
    // Cells count from 1 and the record's array from 0, so cell 1 goes to AreaAberturas[0] and
    // cell 16 to AreaAberturas[15]. ReproduzRespostas applies the same shift.
    for (int i = 0; i < 16; ++i)
        d.AreaAberturas[i] = f.LeCelula(i + 1);
    d.MapaCliqueX = f.MapaCliqueX;
    d.MapaCliqueY = f.MapaCliqueY;

    struct Grupo {
        int de, ate;
        std::int32_t* campo;
    };
    // Maps ranges of radio button numbers to record fields. The number is stored as it is, not
    // counted from the start of its group: button 14 checked puts 14 in OpcaoS3. The ranges must
    // agree with those ReproduzRespostas passes to SelecionaGrupo.
    const Grupo grupos[] = {{1, 3, &d.OpcaoS1},
                            {4, 8, &d.OpcaoRugosidade},
                            {9, 11, &d.OpcaoClasse},
                            {12, 16, &d.OpcaoS3},
                            {17, 25, &d.OpcaoCpi}};
    // Buttons 26 to 29 fall in no range and store nothing. A group with no checked button leaves
    // its field as the record had it.
    for (int n = 1; n <= 29; ++n) {
        auto* r = qobject_cast<QRadioButton*>(AchaComponente(&f, "RadioButton" + std::to_string(n)));
        if (!r || !r->isChecked()) continue;
        for (const Grupo& g : grupos)
            if (n >= g.de && n <= g.ate) *g.campo = n;
    }
    d.S1Z = Le(f, f.txtS1Z);
    d.S1D = Le(f, f.txtS1D);
    d.S1Teta = Le(f, f.txtS1Theta);
    d.S2Z = Le(f, f.txtS2Z);
    d.Cpi1Usuario = Le(f, f.txtCpi1);
    d.Cpi2Usuario = Le(f, f.txtCpi2);

    const auto& p = f.CeParede;
    // A0 and B0 share a single value taken from the first three wall entries, as C90 and D90 do
    // with the last two.
    d.CeParedeA0 = d.CeParedeB0 = MaiorDe({p[0], p[1], p[2]});
    d.CeParedeC0 = p[3];
    d.CeParedeD0 = p[4];
    d.CeParedeA90 = p[5];
    d.CeParedeB90 = p[6];
    d.CeParedeC90 = d.CeParedeD90 = MaiorDe({p[7], p[8]});

    const auto& t = f.CeTelhado;
    // The roof table is laid out differently for each building type, hence the separate indices. A
    // type outside 0 to 2 leaves these four fields unchanged.
    switch (f.TipoEdificacao()) {
    case 0:
        d.CeTelhado0Lado1 = d.CeTelhado0Lado2 = MaiorDe({f.CeTelhado0, t[3], t[4]});
        d.CeTelhado90Lado1 = f.CeTelhado90;
        d.CeTelhado90Lado2 = t[0];
        break;
    case 1:
        d.CeTelhado0Lado1 = d.CeTelhado0Lado2 = MaiorDe({t[13], t[14], t[15]});
        d.CeTelhado90Lado1 = MaiorEmModulo(t[9], t[11]);
        d.CeTelhado90Lado2 = MaiorEmModulo(t[10], t[12]);
        break;
    case 2:
        d.CeTelhado0Lado1 = d.CeTelhado0Lado2 = MaiorDe({t[22], t[23], t[24], t[25]});
        d.CeTelhado90Lado1 = MaiorDe({t[18], t[17], t[16]}); // table columns 2, 3, 4
        d.CeTelhado90Lado2 = MaiorDe({t[19], t[20], t[21]}); // columns 5, 6, 7
        break;
    default:
        break;
    }
}

namespace {

// Presses Next in code and requires that the page changed.
void Avanca(TFrm_PDin& f, const char* pagina) {
    // The click reports no result, so a refused page is recognised by the page index staying the
    // same. The exception ends the whole replay, and ExecutaRedad shows it and answers 0.
    const int antes = f.PaginaAtiva();
    f.butProximoClick();
    if (f.PaginaAtiva() == antes) throw std::runtime_error(std::string("Não foi possível abrir a página ") + pagina);
}

void SelecionaGrupo(TFrm_PDin& f, int opcao, int de, int ate) {
    // An option outside its group, such as 0 in a record never filled, leaves the wizard's current
    // selection alone.
    if (opcao >= de && opcao <= ate) f.SelecionarOpcao(opcao);
}

} // namespace

// Expects CarregaRegistro to have run, as type and main dimensions come from there. It then walks
// the pages like a user: each page's inputs are filled first and Avanca follows, so Next works on
// the stored answers.
void ReproduzRespostas(TFrm_PDin& f, const S_DadosRedad& d) {
    f.AtivarPagina(TFrm_PDin::pgDimensoes);
    f.PageControl1Change();
    f.tabTipoEdificacaoChange();
    f.txtDimA1->setText(Q(FormataNumero(d.DimA1, "0.000")));
    f.txtDimA2->setText(Q(FormataNumero(d.DimA2, "0.000")));
    f.txtDimB1->setText(Q(FormataNumero(d.DimB1, "0.000")));
    for (int i = 0; i < 16; ++i)
        f.DefinirCelula(i + 1, TextoRegistro(d.AreaAberturas[i], "0.000"));

    Avanca(f, "V0");

    // Both pairs are set before MostraPontoMapa is called, so the map position and the recorded
    // click agree on the stored point.
    f.MapaCliqueX = f.MapaX = d.MapaCliqueX;
    f.MapaCliqueY = f.MapaY = d.MapaCliqueY;
    f.V0 = d.VelocidadeV0;
    f.S1 = d.FatorS1;
    f.S2 = d.FatorS2;
    f.S3 = d.FatorS3;
    // The speed that was used is the stored one, also when it was typed over the map's or
    // had decimals; the pin marks the stored point. Next checks it as it checks a typed one.
    f.MostraPontoMapa();
    f.txtV0->setText(Q(TextoExato(d.VelocidadeV0)));
    Avanca(f, "S1");

    SelecionaGrupo(f, d.OpcaoS1, 1, 3);
    f.txtS1Z->setText(Q(TextoExato(d.S1Z)));
    f.txtS1D->setText(Q(TextoExato(d.S1D)));
    f.txtS1Theta->setText(Q(TextoExato(d.S1Teta)));
    Avanca(f, "S2");

    SelecionaGrupo(f, d.OpcaoRugosidade, 4, 8);
    SelecionaGrupo(f, d.OpcaoClasse, 9, 11);
    f.txtS2Z->setText(Q(TextoExato(d.S2Z)));
    Avanca(f, "S3");

    SelecionaGrupo(f, d.OpcaoS3, 12, 16);
    Avanca(f, "pdin");

    if (f.TipoEdificacao() == TipoMultiplosPavimentos) {
        // The multi-storey building has the drag page instead of the three coefficient pages.
        Avanca(f, "Ca");
    } else {
        Avanca(f, "Ce Paredes");
        Avanca(f, "Ce Telhado");
        Avanca(f, "Cpi");
        SelecionaGrupo(f, d.OpcaoCpi, 17, 25);
        f.txtCpi1->setText(Q(TextoExato(d.Cpi1Usuario)));
        f.txtCpi2->setText(Q(TextoExato(d.Cpi2Usuario)));
    }
    Avanca(f, "Relatório");

    // The report was written on entering Resultados.
    if (!f.RelatorioGravado)
        throw std::runtime_error("Não foi possível gravar o relatório " + f.ArquivoRelatorio);
}

// Has two uses. Without a record, modoRedad is a command that changes the module options, and the
// answer is 0. With one, mode 1 replays the stored answers without a modal run, and other modes
// show the wizard. The answer is 1 after a replay that wrote its report or after OK; on Cancel the
// record is not written.
int ExecutaRedad(S_DadosRedad* dados, int modoRedad) {
    if (!dados) {
        switch (modoRedad) {
        case 2:
            g_opcoes.AberturasHabilitadas = true;
            break;
        case 3:
            g_opcoes.AberturasHabilitadas = false;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            // Modes 4 to 7 stand for types 0 to 3, so mode 6 fixes type 2; mode 8 goes back to -1.
            g_opcoes.TipoEdificacaoFixo = modoRedad - 4;
            break;
        case 8:
            g_opcoes.TipoEdificacaoFixo = -1;
            break;
        case 9:
            g_opcoes.DimensoesBloqueadas = true;
            break;
        case 10:
            g_opcoes.DimensoesBloqueadas = false;
            break;
        default:
            break;
        }
        return 0;
    }
    // The wizard is a window: without the caller's application object there is nothing to
    // show it on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fputs("Zefira: o programa chamador não tem uma aplicação com janelas\n", stderr);
        return 0;
    }
    int resultado = 0;
    std::unique_ptr<TFrm_PDin> formulario;
    try {
        // Created inside the try block so that a failing constructor also ends in a message box
        // instead of an exception reaching the caller.
        formulario = std::make_unique<TFrm_PDin>();
        TFrm_PDin& f = *formulario;
        CarregaRegistro(f, *dados);
        if (modoRedad == 1) {
            ReproduzRespostas(f, *dados);
            resultado = 1;
        } else {
            f.FormShow();
            if (plat::ExecutarModal(f) == plat::IDOK) {
                GravaResultadosCalculo(f, *dados);
                // Set between the two copies: if GravaRespostas throws, the error is shown but the
                // answer stays 1, as the results are already in the record.
                resultado = 1;
                GravaRespostas(f, *dados);
            }
        }
    } catch (const std::exception& e) {
        plat::Ui().CaixaMensagem(e.what(), "Zefira - Erro", plat::BotoesMsg::OK, plat::IconeMsg::Nenhum);
    } catch (...) {
        plat::Ui().CaixaMensagem("Ocorreu um erro não especificado", "Redad - Erro", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Nenhum);
    }
    formulario.reset();
    return resultado;
}

} // namespace zefira
