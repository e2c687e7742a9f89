// Whether a connection is complete and its bars meet at the central node as its family
// requires. Every failed rule writes one line to the message window.
#include <cmath>
#include <numbers>
#include <string>

#include "C_Ligacao.h"
#include "C_ListaLinhas.h"
#include "C_Math.h"
#include "C_Modelo.h"
#include "ConexoesGeometria.h"
#include "ContextoGlobal.h"
#include "OperacoesHost.h"
#include "U_unidades.h"

namespace {

double SenGraus(double graus) {
    return std::sin(graus * std::numbers::pi / 180.0);
}
double CosGraus(double graus) {
    return std::cos(graus * std::numbers::pi / 180.0);
}

void Mensagem(const std::string& texto) {
    ContextoGlobal().HostMensagem.Executar(texto.c_str());
}

// 0.1 mm in the current length unit.
double ToleranciaPlano() {
    return static_cast<double>(ConverterUnidadesCod(255, 2, 255, UnidadeComprimentoAtual, 0.1L));
}

const Vetor3 Vertical{0, 0, 100};

} // namespace

// The node and the main bar are checked first because the family checks rely on them;
// ValidarVigaPilar and ValidarNoTrelica dereference Barras[0] without testing it.
bool CLigacao::Validar(bool semPerfis) {
    // Numbers are stored from 0 and shown from 1.
    const std::string numero = std::to_string(Numero + 1);
    if (!NoCentral) {
        Mensagem("Ligação " + numero + " está sem nó central.");
        return false;
    }
    if (!Barras[0]) {
        Mensagem("Ligação " + numero + " está sem elemento principal.");
        return false;
    }
    if (!semPerfis) {
        bool falhou = false;
        // Looks at the leading bars, at most five, and reports each one without a profile before
        // failing, so the user sees them together.
        for (int i = 0; i < 5 && Barras[i]; ++i) {
            const CLinha* b = Barras[i];
            // A name of fewer than five characters counts as no profile chosen.
            if (std::string(NomePerfil(*b)).size() < 5) {
                Mensagem("Barra " + std::to_string(b->Numero + 1) + " da ligação " + numero +
                         " está sem perfil selecionado.");
                falhou = true;
            }
        }
        if (falhou) return false;
    }
    switch (Familia) {
    case FamiliaVigaPilar: return ValidarVigaPilar();
    case FamiliaVigaViga: return ValidarVigaViga();
    case FamiliaBasePilar: return ValidarBasePilar();
    case FamiliaNoTrelica: return ValidarNoTrelica();
    // Families without geometric rules, such as the undecided one, pass once the checks above
    // hold.
    default: return true;
    }
}

bool CLigacao::ValidarVigaPilar() {
    if (!Barras[1] || !TocaNo(*Barras[0], NoCentral) || !TocaNo(*Barras[1], NoCentral)) return false;
    // Variant 3 of type 13 has a second beam in slot 1, so its column is in slot 2, as in
    // DadosTipo.
    const CLinha* pilar = Registro.Tipo == 13 && Registro.Variante == 3 ? Barras[2] : Barras[1];
    if (!pilar) return false;
    const double teta = Angulo(Direcao(*pilar), Direcao(*Barras[0]));
    // The sine is the same on both sides of 90 degrees, so the directions of the bars do not
    // matter. Angles from 57 to 123 pass; 50 has a sine of 0.77, below 0.84, and fails.
    if (std::fabs(std::sin(teta)) < SenGraus(57)) {
        Mensagem("A viga deve fazer um ângulo de 90º com o pilar.");
        return false;
    }
    const double fi = Angulo(Direcao(*pilar), Vertical);
    // Near 0 and near 180 the sine is small, so a column drawn upwards or downwards passes within
    // 3 degrees of vertical: 178 passes and 176 fails.
    if (std::fabs(std::sin(fi)) > SenGraus(3)) {
        Mensagem("O pilar deve ser paralelo ao eixo Z.");
        return false;
    }
    if (Registro.Tipo != 7) return true;
    if (!Barras[2] || !TocaNo(*Barras[2], NoCentral)) {
        Mensagem("As duas barras de pilar devem estar conectadas.");
        return false;
    }
    const double tol = ToleranciaPlano();
    const CPonto& a = *Barras[1]->NoInicial;
    // Both ends of the second column bar must share the X and Y of the first bar's start. Z is not
    // compared, since the bars lie one above the other.
    for (const CPonto* p : {Barras[2]->NoInicial, Barras[2]->NoFinal}) {
        if (std::fabs(p->X - a.X) > tol || std::fabs(p->Y - a.Y) > tol) {
            Mensagem("As duas barras de pilar devem fazer parte da mesma reta.");
            return false;
        }
    }
    return true;
}

bool CLigacao::ValidarVigaViga() {
    if (!NoCentral || !Barras[0] || !Barras[1] || !TocaNo(*Barras[0], NoCentral) ||
        !TocaNo(*Barras[1], NoCentral))
        return false;
    const double teta = Angulo(Direcao(*Barras[1]), Direcao(*Barras[0]));
    // Stricter than the beam to column rule: 87 to 93 degrees pass.
    if (std::fabs(std::sin(teta)) < SenGraus(87)) {
        Mensagem("As vigas devem fazer um ângulo de 90º entre si.");
        return false;
    }
    const double tol = ToleranciaPlano();
    for (const CLinha* b : {Barras[0], Barras[1]}) {
        const double dz = std::fabs(b->NoFinal->Z - b->NoInicial->Z);
        const double l = b->Comprimento();
        // The rise over the length is the sine of the slope, limited to 3 degrees (0.052). In a
        // bar 600 long a rise of 30 gives 0.05 and passes, and 40 gives 0.067 and fails. The
        // length test avoids a division by zero.
        if (dz > tol && l > 0 && dz / l > SenGraus(3)) {
            Mensagem("As vigas devem estar contidas no plano XY.");
            return false;
        }
    }
    return true;
}

bool CLigacao::ValidarBasePilar() {
    if (!NoCentral || !Barras[0] || !TocaNo(*Barras[0], NoCentral)) return false;
    const double fi = Angulo(Vertical, Direcao(*Barras[0]));
    // The cosine form of the same 3 degree limit: its magnitude is near 1 for a column drawn up or
    // down.
    if (std::fabs(std::cos(fi)) < CosGraus(3)) {
        Mensagem("O pilar deve ser paralelo ao eixo Z.");
        return false;
    }
    // Bar ends at the central node, counted over the model's bars through the host; a bar
    // address the host does not give is not counted.
    const ParServicoHost<FuncaoHostOperacao>& operacao = ContextoGlobal().HostOperacao;
    std::int32_t nBarras = 0;
    operacao.Executar(0, OP_NUM_BARRAS | OP_LEITURA, &nBarras);
    int pontas = 0;
    for (std::int32_t i = 0; i < nBarras; ++i) {
        CLinha* b = nullptr;
        if (!operacao.Executar(i, OP_BARRA | OP_LEITURA, &b) || !b) continue;
        // Ends are counted, not bars, so a bar with both ends at the node adds two. The column
        // itself gives one, and a second bar arriving there breaks the rule.
        if (b->NoInicial == NoCentral) ++pontas;
        if (b->NoFinal == NoCentral) ++pontas;
    }
    if (pontas != 1) {
        Mensagem("O nó central só pode ter uma ligação.");
        return false;
    }
    // One restriction other than 0 is enough for the node to count as supported.
    bool livre = true;
    for (std::int32_t r : NoCentral->Restricoes)
        if (r != 0) livre = false;
    if (livre) {
        Mensagem("O nó deve estar vinculado à base.");
        return false;
    }
    return true;
}

bool CLigacao::ValidarNoTrelica() {
    if (Registro.Tipo != 2) return true;
    const int n = std::min(NumeroBarras(), 5);
    const int v = Registro.Variante;
    const int s = v < 3 ? 3 : v == 3 ? 4 : 2;
    int k = 0;
    const char* texto = nullptr;
    if (v == 0) {
        // With s = 3 this is n - 1, the last bar, where DadosTipo also puts diagonal 2: 4 bars
        // give slot 3.
        k = n - s + 2;
        texto = "A diagonal 2 deve fazer um ângulo de 90º com o banzo.";
    } else if (v == 3) {
        // With s = 4 this is n - 3, so 5 bars give slot 2. With 3 bars it would be slot 0, the
        // chord itself, which the range test below refuses.
        k = n - s + 1;
        texto = "O montante deve fazer um ângulo de 90º com o banzo.";
    } else {
        return true;
    }
    // Fewer bars than the variant needs: the member looked for is not there.
    if (k < 1 || k >= n) return false;
    const double teta = Angulo(DirecaoDe(*Barras[0], NoCentral), DirecaoDe(*Barras[k], NoCentral));
    // Only 89 to 91 degrees pass.
    if (std::fabs(std::sin(teta)) < SenGraus(89)) {
        Mensagem(texto);
        return false;
    }
    return true;
}
