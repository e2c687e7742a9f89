#pragma once
// Conversion of a structure's stored values from one pair of unit codes to another, by the
// dimension of each value. Material, section and load values are stored in the units of their
// model, so each kind has its own factor; converting only the coordinates would leave moduli
// off by up to 10^4. Used when a snapshot written in other units is read back and when another
// project is merged into the model. Undefined values (multi-selection marker) stay undefined.
#include "C_Carga.h"
#include "C_Eixo.h"
#include "C_Entidade.h"
#include "U_unidades.h"

#include <cstdint>
#include <string>

class CConversaoUnidades {
public:
    CConversaoUnidades(std::int16_t cDe, std::int16_t fDe, std::int16_t cPara, std::int16_t fPara) {
        comprimento_ = ConverterUnidadesInt(UNID_SEM_FORCA, cDe, UNID_SEM_FORCA, cPara, 1);
        ativa_ = cDe != cPara || fDe != fPara;
        if (!ativa_) return;
        const std::string lDe = UnidadeParaTexto(cDe), lPara = UnidadeParaTexto(cPara);
        const std::string nDe = UnidadeParaTexto(fDe), nPara = UnidadeParaTexto(fPara);
        area_ = ConverterUnidades("", lDe + "2", "", lPara + "2", 1);
        quarta_ = ConverterUnidades("", lDe + "4", "", lPara + "4", 1);
        forca_ = ConverterUnidadesCod(fDe, UNID_SEM_COMPRIMENTO, fPara, UNID_SEM_COMPRIMENTO, 1);
        forcaPorComprimento_ = ConverterUnidadesCod(fDe, cDe, fPara, cPara, 1);
        forcaPorArea_ = ConverterUnidadesArea(fDe, cDe, fPara, cPara, 1);
        momento_ = ConverterUnidades(nDe, "." + lDe, nPara, "." + lPara, 1);
    }

    bool Ativa() const { return ativa_; }
    long double Comprimento() const { return comprimento_; }
    long double Forca() const { return forca_; }

    // Coordinates, restraints and the shown displacements of a node.
    void No(CPonto& n) const {
        if (!ativa_) return;
        Aplicar(n.X, comprimento_);
        Aplicar(n.Y, comprimento_);
        Aplicar(n.Z, comprimento_);
        Vinculacao(n);
        for (int i = 0; i < 3; ++i)
            Aplicar(n.Deslocamentos[i], comprimento_);
    }
    // Springs: along x, y, z force per length, about them moment per radian; settlements:
    // lengths, then angles (left as they are).
    void Vinculacao(CPonto& n) const {
        if (!ativa_) return;
        for (int i = 0; i < 3; ++i) {
            Aplicar(n.Molas[i], forcaPorComprimento_);
            Aplicar(n.Molas[i + 3], momento_);
            Aplicar(n.Cedimentos[i], comprimento_);
        }
    }
    void Eixo(CEixo& e) const {
        if (!ativa_) return;
        for (float& x : e.Extremos)
            Aplicar(x, comprimento_);
        for (float& x : e.Posicao)
            Aplicar(x, comprimento_);
    }
    // Material and section of a bar (weight per length, steel values and design forces keep
    // their fixed or unstated units).
    void Barra(CLinha& b) const {
        if (!ativa_) return;
        Aplicar(b.ModuloElasticidade, forcaPorArea_);
        Aplicar(b.ModuloCisalhamento, forcaPorArea_);
        S_DadosDimensionamento& d = *b.Dimensionamento;
        Aplicar(d.Area, area_);
        Aplicar(d.Iy, quarta_);
        Aplicar(d.Iz, quarta_);
        Aplicar(d.Ix, quarta_);
        // Unset lengths hold -1.
        for (float* c : {&d.DestravadoLateral, &d.DestravadoZ, &d.DestravadoY, &d.ComprimentoMembro})
            if (*c > 0) Aplicar(*c, comprimento_);
    }
    void Concentrada(CCConcentrada& c) const {
        if (!ativa_) return;
        for (float& f : c.F)
            Aplicar(f, forca_);
        for (float& m : c.M)
            Aplicar(m, momento_);
    }
    // A distributed force is a force per length; a distributed torsion moment, a moment per
    // length, is a force.
    double Distribuida(const CCDistribuida& c, double valor) const {
        if (!ativa_) return valor;
        return static_cast<double>(valor * (c.DeForca ? forcaPorComprimento_ : forca_));
    }
    void Distribuida(CCDistribuida& c) const {
        c.Qi = Distribuida(c, c.Qi);
        c.Qf = Distribuida(c, c.Qf);
    }

private:
    static void Aplicar(float& v, long double fator) {
        if (v != ValorIndefinido) v = static_cast<float>(v * fator);
    }

    bool ativa_ = false;
    long double comprimento_ = 1, area_ = 1, quarta_ = 1, forca_ = 1, forcaPorComprimento_ = 1,
                forcaPorArea_ = 1, momento_ = 1;
};
